/*
 * Tests the document library window in its two modes. In edit mode (adminFunction set) the tree of
 * libraries and categories is built, saved to ObjectTbl, and documents are uploaded into
 * Resources. In view mode, opened by its caption for a record, nodes show document counts, and
 * double-clicking a document links it to the record in ReferenceInfo. The fixture's helpers drive
 * the window as a user would and queue dialog answers and chosen files on env.desktop before each
 * call. Several tests open more than one window on the same database to check that a window whose
 * tree is incomplete or out of date neither stores nor links anything.
 */
#include "records/frmDocumentExp.h"

#include "core/MDIBaseForm.h"
#include "platform/Platform.h"
#include "tests/records/StoredLibrary.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <thread>

using namespace testing_support;
using platform::Answer;

namespace {

using records::librarytree::StoredNode;

// Waits for another program's lock that end soon, for as long as a test
// needs; the usual wait afterwards.
struct ShortBusyWait {
    // A short busy timeout makes a window that opens under another program's lock give up quickly
    // rather than hold up the test.
    ShortBusyWait() { db::setBusyTimeout(400); }
    ~ShortBusyWait()
    {
        // Waits that ran out keep later ones short for as long again.
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        // Restores the usual ten-second wait for the tests that follow.
        db::setBusyTimeout(10000);
    }
};

class LibraryTest : public EnvTest {
protected:
    // Each test starts with the main window created, before any library window is shown as a
    // child.
    void SetUp() override { env.mainWindow(); }

    frmDocumentExp* open(bool edit, const QString& record = QString())
    {
        auto* w = new frmDocumentExp;
        if (edit) {
            // Edit mode: the editing menus are shown, and the window never links documents to a
            // record.
            w->adminFunction = true;
        } else {
            // As the record view opens it: the caption loads it in view mode.
            w->setCaption(QStringLiteral("Resource Manager Browser"));
            // The record id is kept as text; view mode links documents to this record.
            w->PersonalInformationId = record;
            w->adminFunction = false;
        }
        w->showChild();
        settle();
        return w;
    }

    static QTreeWidgetItem* node(frmDocumentExp* w, const QString& text)
    {
        // Matches the displayed text, so in view mode a caller passes the count too, as in "C
        // (1)".
        for (QTreeWidgetItem* n : w->nodes())
            if (n->text(0) == text) return n;
        // ADD_FAILURE records the miss but lets the caller go on, so a later check on the null
        // result fails in the right test.
        ADD_FAILURE() << "no node " << text.toStdString();
        return nullptr;
    }

    // Clicks the node as a user does.
    static void click(frmDocumentExp* w, QTreeWidgetItem* n)
    {
        // In a void helper, ASSERT_TRUE returns from the helper only; the test itself goes on.
        ASSERT_TRUE(n);
        // Scrolling first makes the item's rectangle visible, so the click lands on the item.
        w->TreClassView->scrollToItem(n);
        QTest::mouseClick(w->TreClassView->viewport(), Qt::LeftButton, {}, w->TreClassView->visualItemRect(n).center());
        settle();
    }

    // Adds a node of the type under the node and names it.
    static QTreeWidgetItem* add(frmDocumentExp* w, QTreeWidgetItem* under, const QString& type, const QString& name)
    {
        w->TreClassView->setCurrentItem(under);
        // AddNode puts the new node under the current item; the helper then takes it as the last
        // of nodes().
        w->AddNode(type);
        QTreeWidgetItem* added = w->nodes().last();
        // Setting the text directly skips the rename editor and its checks, so any name can be
        // given.
        added->setText(0, name);
        return added;
    }

    std::vector<StoredNode> storedTree() { return storedLibrary(env.databasePath()); }

    // Each node's text, indented by its depth, in tree order.
    static QStringList shape(frmDocumentExp* w)
    {
        QStringList out;
        // A std::function is used so the lambda can call itself for each child.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int depth) {
            // Two spaces per level: for example, a category B under library A under the root gives
            // "    B".
            out << QString(depth * 2, QLatin1Char(' ')) + n->text(0);
            for (int i = 0; i < n->childCount(); ++i) walk(n->child(i), depth + 1);
        };
        // The walk starts at the single top-level item, the root.
        walk(w->TreClassView->topLevelItem(0), 0);
        return out;
    }

    QString upload(frmDocumentExp* w, QTreeWidgetItem* into, const QString& name, const QByteArray& bytes = "x")
    {
        QDir().mkpath(env.path(QStringLiteral("outside")));
        // The file is written outside the library, so the upload has to copy its bytes; the
        // default content is "x".
        const QString path = writeFile(env.path(QStringLiteral("outside/") + name), bytes);
        w->TreClassView->setCurrentItem(into);
        // The path is queued before the menu is called, because the open-file dialog takes its
        // answer from this queue while the handler runs.
        env.desktop.files.push_back(path);
        w->mnuUpLoadDocument_Click();
        return path;
    }

    qint64 count(const QString& sql) { return env.scalar(sql).toLongLong(); }

    static QStringList listTexts(frmDocumentExp* w, int column)
    {
        QStringList out;
        // Column 0 holds the document id, 2 the name and 3 the version, as the tests read them.
        for (int i = 0; i < w->LstStudenInformation->topLevelItemCount(); ++i)
            out << w->LstStudenInformation->topLevelItem(i)->text(column);
        return out;
    }
};

// ---------------------------------------------------------------- the tree

TEST_F(LibraryTest, AnEmptyTableGivesTheRootAloneAndTheFirstNodeIsNamedByTheCount)
{
    frmDocumentExp* w = open(true);
    // With ObjectTbl empty, only the root is shown.
    EXPECT_EQ(shape(w), QStringList({"Main Library"}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Document Library Manager"));
    w->TreClassView->setCurrentItem(w->nodes().first());
    w->AddNode(QStringLiteral("Library"));
    QTreeWidgetItem* first = w->nodes().last();
    // The first node is named by a count, giving "1 Library".
    EXPECT_EQ(first->text(0), QStringLiteral("1 Library"));
    // Here the key equals the text, and the tag holds the node's type.
    EXPECT_EQ(frmDocumentExp::nodeKey(first), QStringLiteral("1 Library"));
    EXPECT_EQ(frmDocumentExp::nodeTag(first), QStringLiteral("Library"));
    EXPECT_TRUE(first->parent() == w->nodes().first());
}

TEST_F(LibraryTest, SaveStoresOneRowPerNodeReplacingTheLastSaveAndReloadsTheSameTree)
{
    frmDocumentExp* w = open(true);
    QTreeWidgetItem* a = add(w, w->nodes().first(), QStringLiteral("Library"), QStringLiteral("A"));
    add(w, a, QStringLiteral("Catagory"), QStringLiteral("B"));
    // Each row is index, parent, type and text. Indexes follow tree order from 1, and the root's
    // parent is 0.
    const std::vector<StoredNode> expected = {{1, 0, "Root", "Main Library"}, {2, 1, "Library", "A"}, {3, 2, "Catagory", "B"}};
    w->mnuSave_Click();
    EXPECT_EQ(storedTree(), expected);
    // A second save replaces the first instead of adding to it.
    w->mnuSave_Click();
    EXPECT_EQ(storedTree(), expected);
    // Saving asks nothing and reports nothing.
    EXPECT_TRUE(env.desktop.messages.empty());

    frmDocumentExp* again = open(true);
    EXPECT_EQ(shape(again), QStringList({"Main Library", "  A", "    B"}));
    EXPECT_EQ(frmDocumentExp::nodeTag(node(again, "B")), QStringLiteral("Catagory"));
    // A window opened later reads the stored index back into the node.
    EXPECT_EQ(again->nodeIndex(node(again, "B")), 3);
}

TEST_F(LibraryTest, ANodeNamedLikeTheRootIsStoredAsWhatItIs)
{
    frmDocumentExp* w = open(true);
    add(w, w->nodes().first(), QStringLiteral("Library"), QStringLiteral("Main Library"));
    w->mnuSave_Click();
    // The second row is stored as a Library although its text equals the root's, so the type comes
    // from the node and not from its text.
    EXPECT_EQ(storedTree(), (std::vector<StoredNode>{{1, 0, "Root", "Main Library"}, {2, 1, "Library", "Main Library"}}));
    EXPECT_EQ(shape(open(true)), QStringList({"Main Library", "  Main Library"}));
}

TEST_F(LibraryTest, RemovingAskedOnceOrTwiceAndOnlyYesRemoves)
{
    const QString first = QStringLiteral("You are about to delete the Library A\r\nDo you wish to continue");
    const QString second =
        QStringLiteral("Warning deleting this Library will delete all object listed under it\r\nDo you wish to continue");
    // Each case lists the answers queued, the questions expected and whether A goes away. The
    // second question is asked only when A has a child.
    const struct {
        const char* name;
        bool withChild;
        std::vector<Answer> answers;
        QStringList asked;
        bool removed;
    } cases[] = {
        {"leaf, yes", false, {Answer::Yes}, {first}, true},
        {"leaf, no", false, {Answer::No}, {first}, false},
        {"leaf, cancel", false, {Answer::Cancel}, {first}, false},
        {"parent, yes twice", true, {Answer::Yes, Answer::Yes}, {first, second}, true},
        {"parent, yes then no", true, {Answer::Yes, Answer::No}, {first, second}, false},
        {"parent, cancel", true, {Answer::Cancel}, {first}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmDocumentExp* w = open(true);
        QTreeWidgetItem* a = add(w, w->nodes().first(), QStringLiteral("Library"), QStringLiteral("A"));
        if (c.withChild) add(w, a, QStringLiteral("Catagory"), QStringLiteral("B"));
        add(w, w->nodes().first(), QStringLiteral("Library"), QStringLiteral("C"));
        const QStringList before = shape(w);
        env.desktop.messages.clear();
        // The queue is replaced, so answers left over from an earlier case cannot leak into this
        // one.
        env.desktop.answers.assign(c.answers.begin(), c.answers.end());
        w->TreClassView->setCurrentItem(a);
        w->DeleteNode();
        EXPECT_EQ(env.desktop.messageTexts(), c.asked);
        EXPECT_EQ(env.desktop.lastMessage().buttons, platform::Buttons::YesNoCancel);
        EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
        // After a removal only C is left under the root; a refusal leaves the tree exactly as
        // before, B included.
        EXPECT_EQ(shape(w), c.removed ? QStringList({"Main Library", "  C"}) : before);
        // shape lists each node once, so before.size() is the node count. After a removal, the
        // root and C give 2.
        EXPECT_EQ(w->nodes().size(), c.removed ? 2 : before.size());
        w->closeForm();
        settle();
    }
}

TEST_F(LibraryTest, KeysStayUniqueAfterRemovals)
{
    frmDocumentExp* w = open(true);
    QTreeWidgetItem* root = w->nodes().first();
    w->TreClassView->setCurrentItem(root);
    w->AddNode(QStringLiteral("Library")); // 1 Library
    w->AddNode(QStringLiteral("Library")); // 2 Library
    env.desktop.answers = {Answer::Yes};
    w->TreClassView->setCurrentItem(w->nodes()[1]);
    // nodes()[1] is "1 Library". It has no children, so one "Yes" is enough.
    w->DeleteNode();
    w->TreClassView->setCurrentItem(root);
    w->AddNode(QStringLiteral("Library")); // the count names "2 Library" again
    QStringList keys, texts;
    for (QTreeWidgetItem* n : w->nodes()) {
        keys << frmDocumentExp::nodeKey(n);
        texts << n->text(0);
    }
    EXPECT_EQ(texts, QStringList({"Main Library", "2 Library", "2 Library"}));
    // The texts repeat "2 Library", but the keys go on to "3 Library", so a key is never given
    // twice.
    EXPECT_EQ(keys, QStringList({"Main Library", "2 Library", "3 Library"}));
}

// ---------------------------------------------------------------- documents and nodes

TEST_F(LibraryTest, DocumentsStayWithTheirNodesWhenNodesBeforeThemAreRemoved)
{
    frmDocumentExp* w = open(true);
    QTreeWidgetItem* root = w->nodes().first();
    QTreeWidgetItem* a = add(w, root, QStringLiteral("Library"), QStringLiteral("A"));
    QTreeWidgetItem* b = add(w, root, QStringLiteral("Library"), QStringLiteral("B"));
    QTreeWidgetItem* c = add(w, b, QStringLiteral("Catagory"), QStringLiteral("C"));
    // The save numbers root 1, A 2, B 3 and C 4, so c.doc is stored under index 4.
    w->mnuSave_Click();
    upload(w, c, QStringLiteral("c.doc"));
    // A node added but not yet saved keeps its documents too.
    QTreeWidgetItem* d = add(w, root, QStringLiteral("Catagory"), QStringLiteral("D"));
    // The upload stores the tree with D first, giving D index 5.
    upload(w, d, QStringLiteral("d.doc"));

    env.desktop.answers = {Answer::Yes};
    w->TreClassView->setCurrentItem(a);
    w->DeleteNode();
    w->mnuSave_Click();
    // Removing A shifts everything after it down by one: B 3 to 2, C 4 to 3 and D 5 to 4.
    EXPECT_EQ(storedTree(), (std::vector<StoredNode>{{1, 0, "Root", "Main Library"},
                                                     {2, 1, "Library", "B"},
                                                     {3, 2, "Catagory", "C"},
                                                     {4, 1, "Catagory", "D"}}));
    // c.doc moved from 4 to 3 with C, and d.doc moved from 5 to 4 with D.
    EXPECT_EQ(count("select ObjectIndex from Resources where DocumentName = 'c.doc'"), 3);
    EXPECT_EQ(count("select ObjectIndex from Resources where DocumentName = 'd.doc'"), 4);

    frmDocumentExp* view = open(false);
    // View mode appends five spaces and the document count to each node that holds documents.
    EXPECT_EQ(shape(view), QStringList({"Main Library", "  B", "    C     (1)", "  D     (1)"}));
    click(view, node(view, QStringLiteral("C     (1)")));
    EXPECT_EQ(listTexts(view, 2), QStringList({"c.doc"}));
}

// Documents are never deleted, so no node that holds some is removed:
// neither by this window, nor by a save of a window that removed the node
// before another window stored documents in it.
TEST_F(LibraryTest, NoStoredDocumentEndsUpUnderNoNode)
{
    frmDocumentExp* w = open(true);
    QTreeWidgetItem* root = w->nodes().first();
    QTreeWidgetItem* a = add(w, root, QStringLiteral("Library"), QStringLiteral("A"));
    QTreeWidgetItem* b = add(w, a, QStringLiteral("Catagory"), QStringLiteral("B"));
    add(w, root, QStringLiteral("Library"), QStringLiteral("E"));
    w->mnuSave_Click();
    upload(w, b, QStringLiteral("b.doc"));

    // A holds a document through B: neither is removed, nothing is asked.
    for (QTreeWidgetItem* node : {a, b}) {
        env.desktop.messages.clear();
        w->TreClassView->setCurrentItem(node);
        w->DeleteNode();
        // Only one message is shown, an OK notice and no yes/no question, so nothing was offered
        // for removal.
        ASSERT_EQ(env.desktop.messageTexts().size(), 1);
        EXPECT_TRUE(env.desktop.lastMessage().text.contains("cannot be removed"));
        EXPECT_EQ(env.desktop.lastMessage().buttons, platform::Buttons::Ok);
    }
    EXPECT_EQ(shape(w), QStringList({"Main Library", "  A", "    B", "  E"}));

    // Another window stores a document in E after this one removed it.
    env.desktop.answers = {Answer::Yes};
    // E holds no documents yet, so one "Yes" removes it in this window.
    w->TreClassView->setCurrentItem(node(w, QStringLiteral("E")));
    w->DeleteNode();
    frmDocumentExp* other = open(true);
    // The other window still reads E from the database and stores e.doc in it.
    upload(other, node(other, QStringLiteral("E")), QStringLiteral("e.doc"));
    env.desktop.messages.clear();
    w->mnuSave_Click();
    // The save sees that a node removed here now holds documents and says so.
    EXPECT_TRUE(env.desktop.lastMessage().text.contains("removed in this window")) << env.desktop.lastMessage().text.toStdString();
    // The stored tree still has E at 4, so e.doc keeps its node.
    EXPECT_EQ(storedTree(), (std::vector<StoredNode>{{1, 0, "Root", "Main Library"},
                                                     {2, 1, "Library", "A"},
                                                     {3, 2, "Catagory", "B"},
                                                     {4, 1, "Library", "E"}}));
    EXPECT_EQ(count("select ObjectIndex from Resources where DocumentName = 'e.doc'"), 4);
}

// How versions are numbered is LibraryTree's; here the upload's dialog, the
// node it stores into and the list that shows it.
TEST_F(LibraryTest, AnUploadStoresTheChosenFileInTheSelectedNodeAndTheListShowsIt)
{
    frmDocumentExp* w = open(true);
    QTreeWidgetItem* x = add(w, w->nodes().first(), QStringLiteral("Library"), QStringLiteral("X"));
    QTreeWidgetItem* y = add(w, w->nodes().first(), QStringLiteral("Library"), QStringLiteral("Y"));
    w->mnuSave_Click();
    // The same name uploaded twice into X gives versions 1 and 2; the upload into Y starts again
    // at 1.
    upload(w, x, QStringLiteral("report.doc"), "first");
    upload(w, x, QStringLiteral("report.doc"), "second");
    upload(w, y, QStringLiteral("report.doc"), "elsewhere");
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(env.desktop.dialogs.front().request.title, QStringLiteral("OPEN FILE"));
    // X is stored at index 2 after the save, so this reads the bytes of its second version.
    EXPECT_EQ(env.scalar("select Document from Resources where ObjectIndex = 2 and DocuemntVersion = 2").toByteArray(),
              QByteArray("second"));

    // Cancelling the dialog writes nothing.
    env.desktop.files.push_back(QString());
    w->mnuUpLoadDocument_Click();
    // The count is still 3: the cancelled upload added no row.
    EXPECT_EQ(count("select count(*) from Resources"), 3);

    // The list shows a node's documents with their four columns.
    click(w, x);
    EXPECT_EQ(listTexts(w, 2), QStringList({"report.doc", "report.doc"}));
    EXPECT_EQ(listTexts(w, 3), QStringList({"1", "2"}));
    EXPECT_EQ(w->LstStudenInformation->headerItem()->text(1), QStringLiteral("Document Date"));
    click(w, y);
    EXPECT_EQ(listTexts(w, 3), QStringList({"1"}));
    // The root holds no documents: the list is emptied but keeps its four columns.
    click(w, w->nodes().first());
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    EXPECT_EQ(w->LstStudenInformation->columnCount(), 4);
}

TEST_F(LibraryTest, UploadWithoutASelectedNodeSaysSoAndStoresNothing)
{
    frmDocumentExp* w = open(true);
    // With no node selected, the upload must stop before any dialog opens.
    w->TreClassView->clearSelection();
    w->mnuUpLoadDocument_Click();
    EXPECT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.dialogs.empty());
    EXPECT_EQ(count("select count(*) from Resources"), 0);
}

// ---------------------------------------------------------------- the stored tree as read

// Another program holds the database while the window opens: it shows the
// root alone, and so must never store that as the library.
TEST_F(LibraryTest, AWindowThatCouldNotReadTheTreeNeverStoresIt)
{
    env.exec("insert into ObjectTbl values (1, 0, 'Root', 'Main Library')");
    env.exec("insert into ObjectTbl values (2, 1, 'Library', 'Minutes')");
    // jan.doc is filed under node 2, so the check at the end shows it kept that node.
    env.insert(QStringLiteral("Resources"), {{QStringLiteral("ObjectIndex"), 2},
                                             {QStringLiteral("DocumentName"), QStringLiteral("jan.doc")}});
    const std::vector<StoredNode> before = storedTree();

    frmDocumentExp* w = nullptr;
    {
        // The lock and the short wait last only to the closing brace, so everything after it runs
        // with the database free.
        ShortBusyWait wait;
        ExclusiveLock otherProgram(env.databasePath());
        w = open(true);
    }
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("busy")));
    // The window could not read the stored nodes and shows the root alone.
    EXPECT_EQ(shape(w), QStringList({"Main Library"}));

    add(w, w->nodes().first(), QStringLiteral("Library"), QStringLiteral("Stub"));
    w->mnuSave_Click();
    // The save is refused with a message that the tree was not read completely.
    ASSERT_EQ(env.desktop.messages.size(), 2u);
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("could not be read completely")))
        << env.desktop.lastMessage().text.toStdString();
    upload(w, w->nodes().last(), QStringLiteral("stub.doc"));
    // The upload is refused as well, because it would store the tree with the new node.
    EXPECT_EQ(env.desktop.messages.size(), 3u);

    // Both stored nodes and the document's node are untouched.
    EXPECT_EQ(storedTree(), before);
    EXPECT_EQ(count("select count(*) from Resources"), 1);
    EXPECT_EQ(count("select ObjectIndex from Resources where DocumentName = 'jan.doc'"), 2);
    // The window stays usable: the tree can still be worked on.
    EXPECT_EQ(shape(w), QStringList({"Main Library", "  Stub"}));
}

// Two windows on one library: the one that read an older tree stores
// nothing over the newer one, and every document keeps its node.
TEST_F(LibraryTest, AWindowWhoseTreeWasChangedElsewhereStoresNothingOverIt)
{
    env.exec("insert into ObjectTbl values (1, 0, 'Root', 'Main Library')");
    env.exec("insert into ObjectTbl values (2, 1, 'Library', 'Old')");
    // Both windows read the same tree: the root and Old at index 2.
    frmDocumentExp* a = open(true);
    frmDocumentExp* b = open(true);

    // A replaces "Old" by two new libraries and files a document in one.
    env.desktop.answers = {Answer::Yes};
    a->TreClassView->setCurrentItem(node(a, "Old"));
    a->DeleteNode();
    env.desktop.messages.clear();
    QTreeWidgetItem* x = add(a, a->nodes().first(), QStringLiteral("Library"), QStringLiteral("X"));
    add(a, a->nodes().first(), QStringLiteral("Library"), QStringLiteral("Y"));
    // A's save numbers X 2 and Y 3, so index 2, which B still thinks is Old, now names X.
    a->mnuSave_Click();
    upload(a, x, QStringLiteral("a.doc"));
    const std::vector<StoredNode> saved = {{1, 0, "Root", "Main Library"}, {2, 1, "Library", "X"}, {3, 1, "Library", "Y"}};
    ASSERT_EQ(storedTree(), saved);
    ASSERT_EQ(count("select ObjectIndex from Resources where DocumentName = 'a.doc'"), 2);
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();

    // B still shows "Old", stored under the index that is X's now.
    add(b, b->nodes().first(), QStringLiteral("Library"), QStringLiteral("Z"));
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"save", [&] { b->mnuSave_Click(); }},
        {"upload into a stored node", [&] { upload(b, node(b, "Old"), QStringLiteral("b.doc")); }},
        {"upload into a new node", [&] { upload(b, node(b, "Z"), QStringLiteral("z.doc")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Choosing "Old" says already that its documents are not listed.
        b->TreClassView->setCurrentItem(node(b, "Old"));
        env.desktop.messages.clear();
        c.act();
        // The messages were cleared after the selection, so this single message comes from the
        // action itself.
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("changed in another window")))
            << env.desktop.lastMessage().text.toStdString();
        // None of the three actions changed the stored tree or added a document.
        EXPECT_EQ(storedTree(), saved);
        EXPECT_EQ(count("select count(*) from Resources"), 1);
        EXPECT_EQ(count("select ObjectIndex from Resources where DocumentName = 'a.doc'"), 2);
    }

    // Opened again, the library shows the stored tree and saves it.
    frmDocumentExp* again = open(true);
    // A window opened afterwards reads the current tree, so it is not out of date.
    EXPECT_EQ(shape(again), QStringList({"Main Library", "  X", "  Y"}));
    env.desktop.messages.clear();
    add(again, again->nodes().first(), QStringLiteral("Library"), QStringLiteral("Z"));
    again->mnuSave_Click();
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    // Four rows: the root, X, Y and the new Z.
    EXPECT_EQ(storedTree().size(), 4u);
}

TEST_F(LibraryTest, AnUploadIntoANodeNotYetSavedStoresTheTreeWithIt)
{
    frmDocumentExp* w = open(true);
    QTreeWidgetItem* lib = add(w, w->nodes().first(), QStringLiteral("Library"), QStringLiteral("Forms"));
    QTreeWidgetItem* cat = add(w, lib, QStringLiteral("Catagory"), QStringLiteral("Intake"));
    // The upload first stores the tree, giving Forms index 2 and Intake index 3, and then files
    // the document under Intake.
    upload(w, cat, QStringLiteral("consent.doc"));
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    // Closing asks nothing, because the upload already stored the tree.
    w->closeForm();
    settle();

    EXPECT_EQ(storedTree(), (std::vector<StoredNode>{{1, 0, "Root", "Main Library"},
                                                     {2, 1, "Library", "Forms"},
                                                     {3, 2, "Catagory", "Intake"}}));
    EXPECT_EQ(count("select ObjectIndex from Resources where DocumentName = 'consent.doc'"), 3);
    frmDocumentExp* view = open(false);
    EXPECT_EQ(shape(view), QStringList({"Main Library", "  Forms", "    Intake     (1)"}));
}

// ---------------------------------------------------------------- view mode and links

TEST_F(LibraryTest, ViewModeCountsDocumentsHidesTheEditingMenusAndLinksOnDoubleClick)
{
    env.exec("insert into ObjectTbl values (1, 0, 'Root', 'Main Library')");
    env.exec("insert into ObjectTbl values (2, 1, 'Library', 'Minutes')");
    env.exec("insert into ObjectTbl values (3, 1, 'Library', 'Empty')");
    for (const char* name : {"jan.doc", "feb.doc", "mar.doc"})
        env.insert(QStringLiteral("Resources"), {{QStringLiteral("ObjectIndex"), 2},
                                                 {QStringLiteral("DocumentName"), QString::fromLatin1(name)},
                                                 {QStringLiteral("DocuemntVersion"), 1}});
    // root.doc sits on the root itself; the root's line shows no count for it.
    env.insert(QStringLiteral("Resources"), {{QStringLiteral("ObjectIndex"), 1},
                                             {QStringLiteral("DocumentName"), QStringLiteral("root.doc")}});
    // The record that view mode links documents to.
    const qint64 record = env.insert(QStringLiteral("Personal Information"), {{QStringLiteral("First Name"), "Ann"}});

    frmDocumentExp* w = open(false, QString::number(record));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Resource Manager Browser"));
    // Minutes shows its three documents; Empty holds none and shows no count.
    EXPECT_EQ(shape(w), QStringList({"Main Library", "  Minutes     (3)", "  Empty"}));
    EXPECT_FALSE(w->mnuSave->isVisible());
    EXPECT_FALSE(w->mnuUpLoadDocument->isVisible());
    EXPECT_FALSE(w->MnuLibrary->menuAction()->isVisible());
    EXPECT_FALSE(w->mnuCat->menuAction()->isVisible());
    EXPECT_TRUE(w->mnuClose->isVisible());
    // The pop-up menu for editing nodes cannot be used in view mode.
    EXPECT_FALSE(w->MnuLibraryOption->isEnabled());

    click(w, node(w, "Minutes     (3)"));
    ASSERT_EQ(w->LstStudenInformation->topLevelItemCount(), 3);
    // Linking twice writes two rows; the window stays open.
    for (int i = 0; i < 2; ++i) {
        // The row is found by name in column 2 each time through the loop.
        QTreeWidgetItem* row = w->LstStudenInformation->findItems(QStringLiteral("feb.doc"), Qt::MatchExactly, 2).value(0);
        ASSERT_TRUE(row);
        const QRect at = w->LstStudenInformation->visualItemRect(row);
        // As the desktop delivers it: press and release, then the double-click.
        QTest::mouseClick(w->LstStudenInformation->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(w->LstStudenInformation->viewport(), Qt::LeftButton, {}, at.center());
        settle();
    }
    const QString feb = env.scalar("select DocumentId from Resources where DocumentName = 'feb.doc'").toString();
    // Each double-click added its own link row, so linking the same document twice gives two rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ReferenceInfo where DocumentId = %1 and PersonalInformationId = %2")
                        .arg(feb)
                        .arg(record)),
              2);
    EXPECT_TRUE(env.desktop.messages.empty());

    // A record deleted meanwhile, by the record view (made inactive) or by
    // another program (gone), gets no link, and the user is told.
    for (const char* deletion : {"update [Personal Information] set Active = 0 where PersonalInformationId = %1",
                                 "delete * from [Personal Information] where PersonalInformationId = %1"}) {
        SCOPED_TRACE(deletion);
        env.desktop.messages.clear();
        env.exec(QString::fromLatin1(deletion).arg(record));
        // The handler is called directly; the current row is still feb.doc from the loop above.
        w->LstStudenInformation_DblClick();
        // The count stays at 2, so neither the inactive record nor the deleted one got a link.
        EXPECT_EQ(count("select count(*) from ReferenceInfo"), 2);
        EXPECT_EQ(env.desktop.messages.size(), 1u);
    }
}

// A browser stays open while the library window removes an empty node and
// saves: the stored nodes are renumbered and their documents move with
// them, so the numbers the browser read now name other nodes. It lists and
// links nothing by them; it shows the library as stored now, where the
// user's pick links the document picked under the node picked.
TEST_F(LibraryTest, TheBrowserNeitherListsNorLinksByATreeChangedSinceItRead)
{
    const qint64 record = env.insert(QStringLiteral("Personal Information"), {{QStringLiteral("First Name"), "Ann"}});
    // Each case starts from the same data. Board (3) and Staff (4) each hold a document named
    // minutes.txt, so only the ids 10 and 20 tell them apart.
    auto seed = [this] {
        env.exec("delete from ObjectTbl");
        env.exec("delete from Resources");
        env.exec("delete from ReferenceInfo");
        env.exec("insert into ObjectTbl values (1, 0, 'Root', 'Main Library')");
        env.exec("insert into ObjectTbl values (2, 1, 'Library', 'Old')");
        env.exec("insert into ObjectTbl values (3, 1, 'Library', 'Board')");
        env.exec("insert into ObjectTbl values (4, 1, 'Library', 'Staff')");
        env.exec("insert into Resources (DocumentId, ObjectIndex, DocumentName) values (10, 3, 'minutes.txt')");
        env.exec("insert into Resources (DocumentId, ObjectIndex, DocumentName) values (20, 4, 'minutes.txt')");
    };
    auto doubleClick = [](frmDocumentExp* w, const QString& document) {
        // Looks the row up by id in column 0, because both documents have the same name.
        QTreeWidgetItem* row = w->LstStudenInformation->findItems(document, Qt::MatchExactly, 0).value(0);
        ASSERT_TRUE(row) << "no document " << document.toStdString();
        const QRect at = w->LstStudenInformation->visualItemRect(row);
        QTest::mouseClick(w->LstStudenInformation->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(w->LstStudenInformation->viewport(), Qt::LeftButton, {}, at.center());
        settle();
    };
    const QStringList before = {"Main Library", "  Old", "  Board     (1)", "  Staff     (1)"};
    const QStringList after = {"Main Library", "  Board     (1)", "  Staff     (1)"};
    const struct {
        const char* what;
        bool browser;
        const char* listedBefore; // the node listed before the change, if any
        std::function<void(frmDocumentExp*)> act;
        QStringList shapeAfter;
    } cases[] = {
        {"browser: click Board", true, nullptr, [](frmDocumentExp* w) { click(w, node(w, "Board     (1)")); }, after},
        {"browser: click the removed node", true, nullptr, [](frmDocumentExp* w) { click(w, node(w, "Old")); }, after},
        {"browser: link a document listed before", true, "Board     (1)",
         [&](frmDocumentExp* w) { doubleClick(w, QStringLiteral("10")); }, after},
        // A library window keeps what it holds unsaved, so it is not read again.
        {"library window: click Board", false, nullptr, [](frmDocumentExp* w) { click(w, node(w, "Board")); },
         {"Main Library", "  Old", "  Board", "  Staff"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seed();
        // The browser is opened for the record; the library window is opened in edit mode.
        frmDocumentExp* w = c.browser ? open(false, QString::number(record)) : open(true);
        if (c.browser) {
            ASSERT_EQ(shape(w), before);
        }
        if (c.listedBefore) {
            click(w, node(w, QString::fromLatin1(c.listedBefore)));
            ASSERT_EQ(listTexts(w, 0), QStringList({"10"}));
        }

        // The library window removes Old and saves. Board goes from 3 to 2 and Staff from 4 to 3,
        // so the browser's old index 3 now names Staff, whose document 20 it would otherwise list
        // under Board.
        frmDocumentExp* library = open(true);
        env.desktop.answers = {Answer::Yes};
        library->TreClassView->setCurrentItem(node(library, "Old"));
        library->DeleteNode();
        env.desktop.messages.clear();
        library->mnuSave_Click();
        ASSERT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
        // Document 10 moved with Board from 3 to 2.
        ASSERT_EQ(count("select ObjectIndex from Resources where DocumentId = 10"), 2);
        library->closeForm();
        settle();

        c.act(w);
        settle();
        // Exactly one message: the notice that the tree changed in another window.
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("changed in another window")))
            << env.desktop.lastMessage().text.toStdString();
        // The list is emptied and nothing is linked by the old numbers.
        EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
        EXPECT_EQ(count("select count(*) from ReferenceInfo"), 0);
        // The browser reads the tree again and loses Old; the library window keeps its own unsaved
        // tree.
        EXPECT_EQ(shape(w), c.shapeAfter);

        if (c.browser) {
            // Picked again, Board lists its own document, and that one is linked.
            env.desktop.messages.clear();
            click(w, node(w, "Board     (1)"));
            // Read afresh, Board lists its own document 10 and not Staff's 20.
            EXPECT_EQ(listTexts(w, 0), QStringList({"10"}));
            doubleClick(w, QStringLiteral("10"));
            EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
            EXPECT_EQ(count(QStringLiteral("select count(*) from ReferenceInfo where DocumentId = 10 and "
                                           "PersonalInformationId = %1")
                                .arg(record)),
                      1);
            // The single link is the one just made; the stale attempt wrote none.
            EXPECT_EQ(count("select count(*) from ReferenceInfo"), 1);
        }
        w->closeForm();
        settle();
        env.desktop.messages.clear();
    }
}

TEST_F(LibraryTest, EditModeNeverLinks)
{
    const qint64 record = env.insert(QStringLiteral("Personal Information"), {{QStringLiteral("First Name"), "Ann"}});
    env.insert(QStringLiteral("Resources"), {{QStringLiteral("ObjectIndex"), 1},
                                             {QStringLiteral("DocumentName"), QStringLiteral("root.doc")}});
    frmDocumentExp* w = open(true);
    // A record id is set, but the window stays in edit mode.
    w->PersonalInformationId = QString::number(record);
    click(w, w->nodes().first());
    ASSERT_EQ(w->LstStudenInformation->topLevelItemCount(), 1);
    w->LstStudenInformation->setCurrentItem(w->LstStudenInformation->topLevelItem(0));
    // The handler is called directly with the row selected, as a double-click would do.
    w->LstStudenInformation_DblClick();
    EXPECT_EQ(count("select count(*) from ReferenceInfo"), 0);
}

// ---------------------------------------------------------------- menus and renaming

TEST_F(LibraryTest, MenusFollowTheSelectedNode)
{
    frmDocumentExp* w = open(true);
    QTreeWidgetItem* root = w->nodes().first();
    QTreeWidgetItem* lib = add(w, root, QStringLiteral("Library"), QStringLiteral("L"));
    QTreeWidgetItem* cat = add(w, lib, QStringLiteral("Catagory"), QStringLiteral("C"));
    const struct {
        QTreeWidgetItem* node;
        bool libraryMenu, catagoryMenu, removeAndRename;
    } cases[] = {{root, true, true, false}, {lib, true, false, true}, {cat, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node->text(0).toStdString());
        click(w, c.node);
        // Opening the menus sets their entries for the node.
        QMetaObject::invokeMethod(w->MnuLibrary, "aboutToShow");
        EXPECT_EQ(w->MnuLibrary->menuAction()->isEnabled(), c.libraryMenu);
        EXPECT_EQ(w->mnuCat->menuAction()->isEnabled(), c.catagoryMenu);
        for (QAction* a : {w->mnuRemoveLib, w->mnuRenameLib, w->mnuRemoveCat, w->mnuRenameCat})
            EXPECT_EQ(a->isEnabled(), c.removeAndRename) << a->objectName().toStdString();
        // Adding a library stays enabled whatever node is selected.
        EXPECT_TRUE(w->mnuAddlib->isEnabled());
    }
    // The right button opens the pop-up on the node under the pointer.
    const QPoint at = w->TreClassView->visualItemRect(lib).center();
    QTest::mousePress(w->TreClassView->viewport(), Qt::RightButton, {}, at);
    settle();
    EXPECT_TRUE(w->MnuLibraryOption->isVisible());
    EXPECT_TRUE(w->MnuDeleteNode->isEnabled());
    // The edit entry stays disabled even on a library node.
    EXPECT_FALSE(w->mnuEditNode->isEnabled());
    // The pop-up is hidden before the release, so it does not stay open into the next step.
    w->MnuLibraryOption->hide();
    QTest::mouseRelease(w->TreClassView->viewport(), Qt::RightButton, {}, at);
    const QPoint atRoot = w->TreClassView->visualItemRect(root).center();
    QTest::mousePress(w->TreClassView->viewport(), Qt::RightButton, {}, atRoot);
    settle();
    // On the root, the pop-up offers neither delete nor rename.
    EXPECT_FALSE(w->MnuDeleteNode->isEnabled());
    EXPECT_FALSE(w->MnuRenameNode->isEnabled());
    w->MnuLibraryOption->hide();
    QTest::mouseRelease(w->TreClassView->viewport(), Qt::RightButton, {}, atRoot);
}

TEST_F(LibraryTest, RenamingRefusesEmptyNamesKeepsTheRootAndEscUndoes)
{
    frmDocumentExp* w = open(true);
    QTreeWidgetItem* root = w->nodes().first();
    QTreeWidgetItem* lib = add(w, root, QStringLiteral("Library"), QStringLiteral("Minutes"));
    // F2 starts the tree's editor, a QLineEdit inside the viewport; Return commits the new text.
    auto rename = [&](QTreeWidgetItem* n, const QString& text) {
        w->TreClassView->setCurrentItem(n);
        w->TreClassView->setFocus();
        QTest::keyClick(w->TreClassView, Qt::Key_F2);
        settle();
        auto* box = w->TreClassView->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(box) << "renaming did not start";
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    };
    rename(lib, QStringLiteral("Board Minutes"));
    EXPECT_EQ(lib->text(0), QStringLiteral("Board Minutes"));

    rename(lib, QString());
    // An empty name is refused with one message, and the node keeps its text.
    EXPECT_EQ(env.desktop.messageTexts(), QStringList({"Invalid Name"}));
    EXPECT_EQ(lib->text(0), QStringLiteral("Board Minutes"));
    EXPECT_TRUE(w->TreClassView->viewport()->findChild<QLineEdit*>()) << "renaming did not start again";
    // The refused edit reopened the editor; Escape closes it without a change.
    QTest::keyClick(w->TreClassView->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    settle();

    rename(root, QStringLiteral("Everything"));
    // The root keeps its name without a further message, since the count stays at 1.
    EXPECT_EQ(root->text(0), QStringLiteral("Main Library"));
    EXPECT_EQ(env.desktop.messages.size(), 1u);

    // Esc on the node renamed last gives it back the name it had.
    rename(lib, QStringLiteral("Typo"));
    w->TreClassView->setCurrentItem(lib);
    // Escape goes to the tree here, not to an editor.
    QTest::keyClick(w->TreClassView, Qt::Key_Escape);
    EXPECT_EQ(lib->text(0), QStringLiteral("Board Minutes"));
}

TEST_F(LibraryTest, TheSplitterSharesTheWidthWithinItsLimits)
{
    frmDocumentExp* w = open(true);
    const int before = w->TreClassView->width();
    // The move event carries the left button held and is placed in Picture1's own coordinates, so
    // dx is the pointer's offset from the splitter's left edge.
    auto drag = [&](int dx) {
        QMouseEvent move(QEvent::MouseMove, QPointF(dx, 5), w->Picture1->mapToGlobal(QPointF(dx, 5)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->Picture1, &move);
    };
    drag(40);
    // The tree widens by exactly the distance dragged.
    EXPECT_EQ(w->TreClassView->width(), before + 40);
    // The list starts 25 twips to the right of the splitter.
    EXPECT_EQ(w->LstStudenInformation->x(), w->Picture1->x() + w->Picture1->width() + platform::twipsToPixels(25));
    // The list ends 200 twips before the window's right edge.
    EXPECT_EQ(w->LstStudenInformation->geometry().right() + 1, w->width() - platform::twipsToPixels(200));
    drag(5000); // past the right-hand limit: nothing moves
    EXPECT_EQ(w->TreClassView->width(), before + 40);
    // The splitter shows the horizontal resize cursor.
    EXPECT_EQ(w->Picture1->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(LibraryTest, ToolsDocumentLibraryOpensTheLibraryInEditMode)
{
    MDIBaseForm* main = MDIBaseForm::instance();
    // The Tools menu action is found by its object name, mnuDoc.
    main->findChild<QAction*>(QStringLiteral("mnuDoc"))->trigger();
    settle();
    frmDocumentExp* w = nullptr;
    // The library window is looked for among the main window's MDI sub-windows, by the type of
    // widget they hold.
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        if (auto* l = qobject_cast<frmDocumentExp*>(s->widget())) w = l;
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->adminFunction);
    EXPECT_TRUE(w->mnuSave->isVisible());
    EXPECT_TRUE(w->MnuLibrary->menuAction()->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Document Library Manager"));
}

} // namespace

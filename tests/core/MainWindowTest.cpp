#include "common/ChildForm.h"
#include "core/MDIBaseForm.h"
#include "db/Sql.h"
#include "members/ClsBinaryFunctions.h"
#include "tests/support/Layout.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>

using namespace testing_support;

namespace {

using MainWindowTest = EnvTest;

// Each row names an action by object name, with the caption it must carry and whether it is
// visible. A row with an empty caption is a separator, and a row marked false is an action that
// exists but stays hidden.
TEST_F(MainWindowTest, MenusHaveTheirCaptionsAndOnlyFileAndWindowsShow)
{
    MDIBaseForm* main = env.mainWindow();
    const struct {
        const char* name;
        const char* caption;
        bool visible;
    } entries[] = {
        {"mnuFile", "File", true},
        {"mnuNewUser", "New User", false},
        {"MnuNewClient", "New Member", true},
        {"MnuExplorer", "Member Explorer", true},
        {"mnuSep4", "", true},
        {"mnuNewEvent", "New Event", true},
        {"mnuEventExplorer", "Event Explorer", true},
        {"mnuSep", "", true},
        {"mnuDifferentUser", "Login as Different User", false},
        {"mnuExit", "Exit", true},
        {"mnuAdministrator", "Tools", false},
        {"mnuDoc", "Document Library", false},
        {"sepMenu", "", true},
        {"mnuDatabaseEditor", "Database/Form Editor", true},
        {"mnusep1", "", true},
        {"MnuOptions", "Options", true},
        {"mnuAdmin", "Administrative", true},
        {"mnuAddNewUser", "Add New User", true},
        {"mnuWindows", "Windows", true},
        {"mnuHelp", "Help", false},
        {"mnuWhoAmI", "Who Am I", true},
    };
    // SCOPED_TRACE puts the object name on any failure inside the loop, so a bad row in the table
    // is easy to find.
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        QAction* a = nullptr;
        // findChildren can return several actions with one object name. The loop keeps the last
        // one found, and the ASSERT_NE fails the row when none exists.
        for (QAction* candidate : main->findChildren<QAction*>(QString::fromLatin1(e.name)))
            a = candidate;
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(a->isVisible(), e.visible);
        // No menu entry has a keyboard shortcut.
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    // Only the top-level entries that are visible are collected. This leaves out Tools
    // (mnuAdministrator) and Help, whose rows above are marked hidden.
    QStringList shown;
    for (QAction* a : main->menuBar()->actions())
        if (a->isVisible()) shown << a->text();
    EXPECT_EQ(shown, QStringList({QStringLiteral("File"), QStringLiteral("Windows")}));

    QStringList fileMenu;
    // Separators are written as "-". The hidden New User and Login as Different User entries drop
    // out, so the File menu's 10 entries give 7 visible ones.
    for (QAction* a : find<QMenu>(main, QStringLiteral("mnuFile"))->actions())
        if (a->isVisible()) fileMenu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(fileMenu, QStringList({"New Member", "Member Explorer", "-", "New Event", "Event Explorer", "-", "Exit"}));
}

TEST_F(MainWindowTest, ToolbarAndStatusBar)
{
    MDIBaseForm* main = env.mainWindow();
    // The toolbar holds exactly two buttons. Each is told apart by the key in its data(), not by
    // its text, and each must have an icon.
    auto* toolbar = find<QToolBar>(main, QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->actions().size(), 2);
    EXPECT_EQ(toolbar->actions()[0]->data().toString(), QStringLiteral("Phone"));
    EXPECT_EQ(toolbar->actions()[0]->toolTip(), QStringLiteral("Telephone Conference"));
    EXPECT_EQ(toolbar->actions()[1]->data().toString(), QStringLiteral("Find"));
    EXPECT_EQ(toolbar->actions()[1]->toolTip(), QStringLiteral("Find"));
    for (QAction* a : toolbar->actions()) EXPECT_FALSE(a->icon().isNull());

    auto* status = find<QStatusBar>(main, QStringLiteral("StatusBar1"));
    ASSERT_NE(status, nullptr);
    // The status bar's single panel starts with no text.
    EXPECT_EQ(find<QLabel>(status, QStringLiteral("StatusBar1Panel1"))->text(), QString());

    // A key that is neither "Phone" nor "Find" does nothing.
    const int windows = int(main->mdiArea()->subWindowList().size());
    // The keys are compared with regard to case: "phone" in lower case counts as an unknown key.
    // It opens no window and shows no message.
    main->Toolbar1_ButtonClick(QStringLiteral("phone"));
    main->Toolbar1_ButtonClick(QStringLiteral("Other"));
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), windows);
    EXPECT_TRUE(env.desktop.messages.empty());
}

// Before any login, UserLevel is 0 and UserId reads as an empty string.
TEST_F(MainWindowTest, CurrentUserKeepsTextAndABlankForAMissingMiddleName)
{
    MDIBaseForm* main = env.mainWindow();
    EXPECT_EQ(main->UserLevel, 0);
    EXPECT_EQ(main->UserId(), QString());
    main->setUFirstName(QStringLiteral("Ann"));
    // The setters take QVariants. A null middle name reads back as a single space, while a null
    // last name reads back as an empty string.
    main->setUMiddleName(QVariant());
    main->setULastName(QVariant());
    // A numeric id set as qint64 7 reads back as the decimal text "7".
    main->setUserId(qint64(7));
    EXPECT_EQ(main->UFirstName(), QStringLiteral("Ann"));
    EXPECT_EQ(main->UMiddleName(), QStringLiteral(" "));
    EXPECT_EQ(main->ULastName(), QString());
    EXPECT_EQ(main->UserId(), QStringLiteral("7"));
    main->setUMiddleName(QStringLiteral("B"));
    EXPECT_EQ(main->UMiddleName(), QStringLiteral("B"));
}

TEST_F(MainWindowTest, WhoAmIWithoutALoginShowsAnEmptyMessage)
{
    MDIBaseForm* main = env.mainWindow();
    QAction* whoAmI = main->findChild<QAction*>(QStringLiteral("mnuWhoAmI"));
    ASSERT_NE(whoAmI, nullptr);
    whoAmI->trigger();
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.messages[0].text, QString());
    EXPECT_EQ(env.desktop.messages[0].title, QStringLiteral("Corvane Solo"));
    EXPECT_EQ(env.desktop.messages[0].buttons, platform::Buttons::Ok);
}

// Three files sit in "temp" before the window opens: one with an extension, one without, and a
// hidden one starting with a dot.
TEST_F(MainWindowTest, ClosingEmptiesTempButLeavesFoldersAndHiddenFiles)
{
    writeFile(env.path(QStringLiteral("temp/report.doc")), "a");
    writeFile(env.path(QStringLiteral("temp/no extension")), "b");
    writeFile(env.path(QStringLiteral("temp/.hidden")), "c");
    MDIBaseForm* main = env.mainWindow();
    // Written after the start, which empties the search's folder.
    writeFile(env.path(QStringLiteral("temp/Search/scratch.txt")), "d");
    // Closing deletes the two plain files in "temp" but keeps the hidden file. It also keeps the
    // file in the "Search" subfolder, because closing empties only the files directly in "temp".
    main->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
    settle();
    // A null existingInstance() after settle() shows that the main window no longer exists once
    // the close has run.
    EXPECT_EQ(MDIBaseForm::existingInstance(), nullptr);
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("temp/report.doc"))));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("temp/no extension"))));
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("temp/.hidden"))));
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("temp/Search/scratch.txt"))));
}

// Everything under a folder, links not followed: each path with its bytes.
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    // Keys are paths relative to the given folder, so two snapshots of one folder can be compared
    // with ==. Hidden and system entries are included, so a change to a dot file is caught too.
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder is recorded as "<folder>" rather than as bytes. This way an empty subfolder,
        // such as the user's "Search/drafts", still shows up in the snapshot.
        contents.insert(QDir(folder).relativeFilePath(path), it.fileInfo().isDir() ? "<folder>" : readFile(path));
    }
    return contents;
}

// Emptying "temp" and "temp/Search" (at the start, before a search, at the
// end) never follows a link out of them: a scratch folder that is a link is
// left as it is, and said in the log of the layer that met it; a link
// inside is removed as a link. A search's scratch copy, written there all
// the same, never takes the place of a file of the user's.
TEST(ScratchFolders, EmptyingNeverFollowsALinkOutOfThem)
{
    // Each case prepares the program folder by its make function, then lists what must be true
    // after start, search and quit.
    const struct {
        const char* what;
        std::function<void(const QString& program, const QString& user)> make;
        QStringList linksLeft;  // to the user's folder, left as they are
        QStringList linksGone;  // removed, as links
        QStringList copiesGone; // copies of ours, deleted
        QStringList logged;     // the categories that say a folder was left
    } cases[] = {
        {"temp is a link",
         [](const QString& program, const QString& user) {
             // The program's whole "temp" folder is replaced by a link to the user's folder. The
             // expected log entries name both categories, because both the start and the search's
             // layer meet the link.
             QDir(QDir(program).filePath(QStringLiteral("temp"))).removeRecursively();
             QFile::link(user, QDir(program).filePath(QStringLiteral("temp")));
         },
         {"temp"}, {}, {}, {"corvane.core", "corvane.members"}},
        {"temp/Search is a link",
         [](const QString& program, const QString& user) {
             // Only "temp/Search" becomes a link. A real copy, viewed.doc, is placed in "temp",
             // and it must still be deleted even though the subfolder is left alone.
             QDir(QDir(program).filePath(QStringLiteral("temp/Search"))).removeRecursively();
             QFile::link(user, QDir(program).filePath(QStringLiteral("temp/Search")));
             writeFile(QDir(program).filePath(QStringLiteral("temp/viewed.doc")), "a copy");
         },
         {"temp/Search"}, {}, {"temp/viewed.doc"}, {"corvane.core", "corvane.members"}},
        {"links inside",
         [](const QString& program, const QString& user) {
             // Both scratch folders get three links: one to the user's folder, one to one of the
             // user's files, and one dangling link to a file that does not exist. Each folder also
             // gets a real file, left.doc. The links must go as links and the real files must be
             // deleted, and neither category logs a folder as left.
             const QDir dir(program);
             for (const char* folder : {"temp", "temp/Search"}) {
                 const QDir in(dir.filePath(QString::fromLatin1(folder)));
                 const QDir theirs(user);
                 QFile::link(user, in.filePath(QStringLiteral("to a folder")));
                 QFile::link(theirs.filePath(QStringLiteral("thesis.docx")), in.filePath(QStringLiteral("to a file")));
                 QFile::link(theirs.filePath(QStringLiteral("gone.docx")), in.filePath(QStringLiteral("to nothing")));
                 writeFile(in.filePath(QStringLiteral("left.doc")), "a copy");
             }
         },
         {},
         {"temp/to a folder", "temp/to a file", "temp/to nothing", "temp/Search/to a folder", "temp/Search/to a file",
          "temp/Search/to nothing"},
         {"temp/left.doc", "temp/Search/left.doc"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh TestEnv and a fresh user folder for each case keep one case's links from
        // reaching the next case.
        TestEnv env;
        QTemporaryDir user;
        writeFile(QDir(user.path()).filePath(QStringLiteral("thesis.docx")), "the user's thesis");
        writeFile(QDir(user.path()).filePath(QStringLiteral(".notes")), "hidden notes");
        QDir(user.path()).mkpath(QStringLiteral("Search/drafts"));
        writeFile(QDir(user.path()).filePath(QStringLiteral("Search/chapter.docx")), "a chapter");
        // For the folder built just above, the snapshot is ".notes" → "hidden notes", "Search" →
        // "<folder>", "Search/chapter.docx" → "a chapter", "Search/drafts" → "<folder>", and
        // "thesis.docx" → "the user's thesis".
        const QMap<QString, QByteArray> before = contentsOf(user.path());
        // make works on env.folder(), the program's folder, and gets the user's folder as the link
        // target.
        c.make(env.folder(), user.path());
        // A stored file of the same name as one of the user's: its scratch
        // copy never takes the place of theirs.
        for (const QString& name : {QStringLiteral("found.txt"), QStringLiteral("thesis.docx")})
            env.insert(QStringLiteral("Attachments"), {{QStringLiteral("AttachmentsName"), name},
                                                       {QStringLiteral("AttachmentVersion"), 1},
                                                       {QStringLiteral("MemberId"), 1},
                                                       {QStringLiteral("Attachments"), QByteArray("the phrase")}});
        // The capture starts before the window opens, so the emptying done at start-up is logged
        // along with the later ones.
        LogCapture log;

        // Start, search, quit.
        MDIBaseForm* main = env.mainWindow();
        ClsBinaryFunctions search;
        // The search for "phrase" matches the stored bytes of both attachments, so it finds 2
        // rows. One of these is named thesis.docx, like the user's file.
        EXPECT_EQ(search.cmdOpendb(QStringLiteral("phrase"), db::JetSql(QStringLiteral("SELECT * FROM Attachments")))
                      .recordCount(),
                  2);
        main->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
        settle();

        // The user's folder must come out identical, byte for byte and entry for entry, to the
        // snapshot taken before anything ran.
        EXPECT_EQ(contentsOf(user.path()), before);
        // Links to the user's folder that the program met as a scratch folder must still point at
        // it afterwards.
        for (const QString& link : c.linksLeft)
            EXPECT_EQ(QFileInfo(env.path(link)).symLinkTarget(), user.path()) << link.toStdString();
        for (const QString& link : c.linksGone)
            EXPECT_FALSE(QFileInfo(env.path(link)).isSymLink()) << link.toStdString();
        for (const QString& copy : c.copiesGone) EXPECT_FALSE(QFile::exists(env.path(copy))) << copy.toStdString();
        // For each of the two log categories, the words "is a link to" must appear exactly when
        // the case expects that category to report a left folder.
        for (const char* category : {"corvane.core", "corvane.members"})
            EXPECT_EQ(log.of(QString::fromLatin1(category)).contains(QStringLiteral("is a link to")),
                      c.logged.contains(QString::fromLatin1(category)))
                << category << ": " << log.of(QString::fromLatin1(category)).toStdString();
    }
}

TEST_F(MainWindowTest, ClosingWithoutATempFolderEndsNormally)
{
    // With "temp" removed before start, close() still succeeds and shows no message.
    QDir(env.path(QStringLiteral("temp"))).removeRecursively();
    MDIBaseForm* main = env.mainWindow();
    EXPECT_TRUE(main->close());
    settle();
    EXPECT_EQ(MDIBaseForm::existingInstance(), nullptr);
    EXPECT_TRUE(env.desktop.messages.empty());
}

} // namespace

namespace {

// Two more child windows are opened on top of the one the main window opens itself at load.
TEST_F(MainWindowTest, TheWindowsMenuListsTheOpenChildWindows)
{
    MDIBaseForm* main = env.mainWindow();
    for (const char* title : {"First window", "Second window"}) {
        auto* w = new common::ChildForm;
        w->setCaption(QString::fromLatin1(title));
        w->showChild();
    }
    settle();
    QMenu* windows = find<QMenu>(main, QStringLiteral("mnuWindows"));
    // The menu is rebuilt when aboutToShow is emitted, so the test emits the signal directly
    // instead of opening the menu.
    QMetaObject::invokeMethod(windows, "aboutToShow");
    QStringList entries;
    for (QAction* a : windows->actions()) entries << a->text();
    // The member explorer that the main window's load opened comes first.
    EXPECT_EQ(entries, QStringList({"&1 Corvane Member Explorer", "&2 First window", "&3 Second window"}));
    // The last window shown is the active one, so its entry is the one checked.
    EXPECT_TRUE(windows->actions().last()->isChecked()); // the active one
    // The entry at index 1 is "&2 First window". Triggering it makes that window active.
    windows->actions().at(1)->trigger();
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("First window"));

    // The menu has no entries of its own: without child windows it is empty.
    main->mdiArea()->closeAllSubWindows();
    settle();
    QMetaObject::invokeMethod(windows, "aboutToShow");
    EXPECT_TRUE(windows->actions().isEmpty());
}

// The window's size is compared with twipsSize(11880, 8310), measured without the menu bar. Its
// frame centre must lie within 2 pixels (Manhattan distance) of the centre of the screen's
// available area.
TEST_F(MainWindowTest, OpensCentredAtItsDesignSizeWithTheExplorerInsideAndFontsAsDesigned)
{
    // The application font is read before the window opens, so any scaling done while opening
    // would show as a difference.
    const QFont designed = QApplication::font();
    MDIBaseForm* main = env.mainWindow();
    // The client area, below the menu bar: toolbar, workspace and status bar.
    EXPECT_EQ(QSize(main->width(), main->height() - main->menuBar()->height()), twipsSize(11880, 8310));
    const QRect screen = main->screen()->availableGeometry();
    EXPECT_LE((main->frameGeometry().center() - screen.center()).manhattanLength(), 2);

    // Opening the member explorer resizes nothing, so nothing is scaled.
    auto* toolbar = find<QToolBar>(main, QStringLiteral("Toolbar1"));
    auto* panel = find<QLabel>(main, QStringLiteral("StatusBar1Panel1"));
    for (const QWidget* w : std::initializer_list<const QWidget*>{toolbar, panel})
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), designed.pointSizeF()) << w->objectName().toStdString();
    // The explorer opened at load must be the only subwindow, and it must fit entirely within the
    // workspace's viewport.
    const QList<QMdiSubWindow*> windows = main->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(windows.first()->geometry()))
        << "the member explorer opens within the workspace";
    // The size check repeats after the explorer is open, to show that opening it changed nothing.
    EXPECT_EQ(QSize(main->width(), main->height() - main->menuBar()->height()), twipsSize(11880, 8310));
}

} // namespace

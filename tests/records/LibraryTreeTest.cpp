/*
 * Tests the library tree code against a test database: reading the stored node rows, building them
 * into nodes, saving nodes in place of the stored rows, uploading documents, and listing and
 * linking documents. Each test stores rows with storeTree, takes a StoredTree from
 * librarytree::read, and passes that read to later calls. The tests expect save, upload, documents
 * and link to be checked against that read: if the rows changed, were not read completely, or the
 * change would drop a node that holds documents, the call is refused. A node's parent in a built
 * tree is a 1-based position in the tree, counting the root as 1, while stored is the row's
 * ObjectIndex.
 */
#include "records/LibraryTree.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "tests/records/StoredLibrary.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <functional>

using namespace testing_support;
namespace librarytree = records::librarytree;
using librarytree::Link;
using librarytree::Node;
using librarytree::StoredNode;
using librarytree::StoredTree;

namespace records::librarytree {
// Lets gtest print a Node when an EXPECT_EQ on nodes or node vectors fails, showing all four
// compared fields.
std::ostream& operator<<(std::ostream& os, const Node& n)
{
    return os << "(under " << n.parent << ", " << n.type.toStdString() << ", " << n.text.toStdString()
              << ", stored " << n.stored << ")";
}
// Compares the same four fields that are printed, so vector comparisons in the tests match node by
// node.
bool operator==(const Node& a, const Node& b)
{
    return a.parent == b.parent && a.type == b.type && a.text == b.text && a.stored == b.stored;
}
} // namespace records::librarytree

namespace {

// The root as the first node of every tree handed to save or upload: no parent, stored at index 1.
// The stored root row reads back with type 'Root' even though this node's type is empty.
const Node kRoot{0, QString(), QStringLiteral("Main Library"), 1};

class LibraryTreeTest : public ::testing::Test {
protected:
    // The body runs after env and connection are both constructed, so the database path exists
    // when the connection opens it.
    LibraryTreeTest() { connection.open(env.databasePath()); }

    // Stores these rows as the tree, the root's row first.
    void storeTree(const std::vector<StoredNode>& rows)
    {
        // Clears every row before inserting the root at index 1 under parent 0, so each case in a
        // loop starts from the root plus only its own rows.
        env.exec(QStringLiteral("delete from ObjectTbl"));
        env.exec(QStringLiteral("insert into ObjectTbl values (1, 0, 'Root', 'Main Library')"));
        for (const StoredNode& n : rows)
            env.insert(QStringLiteral("ObjectTbl"), {{QStringLiteral("ObjectIndex"), n.index},
                                                     {QStringLiteral("ObjectParentIndex"), n.parent},
                                                     {QStringLiteral("ObjectType"), n.type},
                                                     {QStringLiteral("ObjectText"), n.text}});
    }

    // Ties a document id to the node index it is stored under in Resources; the name defaults to
    // minutes.txt.
    void storeDocument(qint64 id, qint64 index, const QString& name = QStringLiteral("minutes.txt"))
    {
        env.insert(QStringLiteral("Resources"), {{QStringLiteral("DocumentId"), id},
                                                 {QStringLiteral("ObjectIndex"), index},
                                                 {QStringLiteral("DocumentName"), name}});
    }

    // Reads the rows back through the test helper, root row included, for comparison with expected
    // StoredNode lists.
    std::vector<StoredNode> storedRows() { return storedLibrary(env.databasePath()); }

    // Where the document is stored: its node's index, or "NULL".
    QString documentIndex(qint64 id)
    {
        // A null ObjectIndex is shown as "NULL", which is what a document left under no surviving
        // node is expected to read as.
        const QVariant index = env.scalar(QStringLiteral("select ObjectIndex from Resources where DocumentId = %1").arg(id));
        return index.isNull() ? QStringLiteral("NULL") : index.toString();
    }

    // What an action refuses with, or nothing.
    static QString refusal(const std::function<void()>& action)
    {
        // Only db::InputError counts as a refusal; any other exception escapes and fails the test,
        // and an empty string means the action completed.
        try {
            action();
        } catch (const db::InputError& e) {
            return e.message();
        }
        return QString();
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        // Files to upload are written under a separate folder so the tests read them from outside
        // the library's own storage.
        QDir().mkpath(env.path(QStringLiteral("outside")));
        return writeFile(env.path(QStringLiteral("outside/") + name), bytes);
    }

    TestDatabase env;
    db::Connection connection;
};

// ---------------------------------------------------------------- reading

TEST_F(LibraryTreeTest, EachStoredRowGoesUnderTheNodeItsParentIndexNames)
{
    // Each case gives the rows to store, the nodes build is expected to give (root left out), and
    // how many rows build could not put under a parent stored before them.
    const struct {
        const char* what;
        std::vector<StoredNode> rows;
        std::vector<Node> nodes;
        int misplaced;
    } cases[] = {
        {"the root alone", {}, {}, 0},
        {"a library and a category in it",
         {{2, 1, "Library", "A"}, {3, 2, "Catagory", "B"}},
         {{1, "Library", "A", 2}, {2, "Catagory", "B", 3}},
         0},
        // Indices with gaps, as a program other than this one may leave them:
        // a parent is found by the index it was stored under.
        {"gaps in the indices",
         {{2, 1, "Library", "B"}, {4, 2, "Catagory", "C"}, {7, 1, "Library", "D"}, {9, 7, "Catagory", "E"}},
         {{1, "Library", "B", 2}, {2, "Catagory", "C", 4}, {1, "Library", "D", 7}, {4, "Catagory", "E", 9}},
         0},
        {"a parent that is not stored",
         {{2, 1, "Library", "A"}, {3, 8, "Catagory", "Lost"}},
         {{1, "Library", "A", 2}, {1, "Catagory", "Lost", 3}},
         1},
        {"a parent stored after its child",
         {{2, 3, "Catagory", "Child"}, {3, 1, "Library", "Parent"}},
         {{1, "Catagory", "Child", 2}, {1, "Library", "Parent", 3}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeTree(c.rows);
        // The read rows leave out the root row, which is why they compare equal to c.rows.
        const StoredTree tree = librarytree::read(connection);
        EXPECT_TRUE(tree.complete);
        EXPECT_EQ(tree.rows, c.rows);
        const librarytree::Built built = librarytree::build(tree);
        EXPECT_EQ(built.nodes, c.nodes);
        EXPECT_EQ(built.misplaced, c.misplaced);
    }
}

TEST_F(LibraryTreeTest, DocumentsAreCountedByTheIndicesTheyAreStoredUnder)
{
    storeDocument(1, 1);
    storeDocument(2, 2);
    storeDocument(3, 2);
    storeDocument(4, 5);
    // Documents 2 and 3 are both under index 2; index 3 holds none.
    EXPECT_EQ(librarytree::documentCount(connection, 2), 2);
    EXPECT_EQ(librarytree::documentCount(connection, 3), 0);
    const struct {
        QList<int> indices;
        qint64 documents;
    } cases[] = {{{}, 0}, {{3, 4}, 0}, {{2}, 2}, {{1, 2, 5}, 4}};
    for (const auto& c : cases) EXPECT_EQ(librarytree::documentsUnder(connection, c.indices), c.documents);
}

// ---------------------------------------------------------------- saving

TEST_F(LibraryTreeTest, ASaveStoresOneRowPerNodeInPlaceOfTheStoredTree)
{
    // The expected rows number nodes by their position: the i-th node is stored at index i, and
    // its parent position becomes its parent index.
    const struct {
        const char* what;
        std::vector<Node> nodes;
        std::vector<StoredNode> stored;
    } cases[] = {
        {"the root alone", {kRoot}, {{1, 0, "Root", "Main Library"}}},
        {"a library and a category in it",
         {kRoot, {1, "Library", "A", 0}, {2, "Catagory", "B", 0}},
         {{1, 0, "Root", "Main Library"}, {2, 1, "Library", "A"}, {3, 2, "Catagory", "B"}}},
        // The root is the first node, whatever another node is called.
        {"a library named like the root",
         {kRoot, {1, "Library", "Main Library", 0}},
         {{1, 0, "Root", "Main Library"}, {2, 1, "Library", "Main Library"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both Earlier rows are expected to vanish, since the save replaces the whole stored tree.
        storeTree({{2, 1, "Library", "Earlier"}, {3, 2, "Library", "Earlier still"}});
        const StoredTree read = librarytree::read(connection);
        const StoredTree saved = librarytree::save(connection, c.nodes, read);
        EXPECT_EQ(storedRows(), c.stored);
        // What the save returns is the tree as now stored, and reads back
        // to the same nodes.
        EXPECT_EQ(saved.rows, librarytree::read(connection).rows);
        EXPECT_TRUE(saved.complete);
        // build leaves the root out, so it is put back first to line positions up with c.nodes.
        std::vector<Node> again = {kRoot};
        for (Node n : librarytree::build(saved).nodes) again.push_back(n);
        for (std::size_t i = 0; i < again.size(); ++i) {
            EXPECT_EQ(again[i].text, c.nodes[i].text);
            EXPECT_EQ(again[i].parent, c.nodes[i].parent);
            // After a save, every node's stored index equals its position.
            EXPECT_EQ(again[i].stored, int(i) + 1);
        }
    }
}

TEST_F(LibraryTreeTest, DocumentsMoveWithTheirNodesWhenASaveRenumbersThem)
{
    // Root, A (2), B (3) with C (4) in it; A is removed, D added.
    storeTree({{2, 1, "Library", "A"}, {3, 1, "Library", "B"}, {4, 3, "Catagory", "C"}});
    // Document 10 is under the root, which keeps index 1 across every save.
    storeDocument(10, 1);
    storeDocument(30, 3);
    storeDocument(40, 4);
    // Under an index no node had: a node that takes it later does not get it.
    storeDocument(90, 5);
    // Trace: B moves from 3 to 2 and C from 4 to 3, so documents 30 and 40 follow to 2 and 3; E
    // lands on 5 but document 90 ends up NULL rather than under E.
    const StoredTree read = librarytree::read(connection);
    librarytree::save(connection,
                      {kRoot, {1, "Library", "B", 3}, {2, "Catagory", "C", 4}, {1, "Catagory", "D", 0},
                       {1, "Library", "E", 0}},
                      read);
    EXPECT_EQ(storedRows(), (std::vector<StoredNode>{{1, 0, "Root", "Main Library"},
                                                     {2, 1, "Library", "B"},
                                                     {3, 2, "Catagory", "C"},
                                                     {4, 1, "Catagory", "D"},
                                                     {5, 1, "Library", "E"}}));
    const std::pair<qint64, const char*> expected[] = {{10, "1"}, {30, "2"}, {40, "3"}, {90, "NULL"}};
    for (const auto& [document, index] : expected)
        EXPECT_EQ(documentIndex(document), QLatin1String(index)) << "document " << document;
}

// A save or an upload by a tree other than the one stored stores nothing:
// the window did not hold all of it, another window saved another tree
// since, or stored documents under a node this one removed.
TEST_F(LibraryTreeTest, WhatIsStoredByATreeOtherThanTheStoredOneIsRefused)
{
    // A and B stored under the root; document 20 goes under A before each combination.
    const std::vector<StoredNode> rows = {{2, 1, "Library", "A"}, {3, 1, "Library", "B"}};
    // B removed, N added: a tree saved, and one to upload into a new node.
    const std::vector<Node> withoutB = {kRoot, {1, "Library", "A", 2}, {1, "Library", "N", 0}};
    const struct {
        const char* what;
        // Runs between the read and the action, either marking the read incomplete or changing the
        // database behind it.
        std::function<void(StoredTree&)> meanwhile;
        const char* said;
    } cases[] = {
        {"not read completely", [](StoredTree& read) { read.complete = false; }, "could not be read completely"},
        {"renamed elsewhere",
         [this](StoredTree&) { env.exec("update ObjectTbl set ObjectText = 'A2' where ObjectIndex = 2"); },
         "changed in another window"},
        {"a node added elsewhere", [this](StoredTree&) { env.exec("insert into ObjectTbl values (4, 1, 'Library', 'C')"); },
         "changed in another window"},
        {"a document stored elsewhere under the removed node", [this](StoredTree&) { storeDocument(30, 3); },
         "removed in this window"},
    };
    const struct {
        const char* what;
        std::function<void(const StoredTree&)> act;
        // Only the upload into a stored node goes ahead when a removed node holds a document,
        // because it does not save the tree.
        bool refusedWhenRemovedNodeHoldsDocuments;
    } actions[] = {
        {"save", [&](const StoredTree& read) { librarytree::save(connection, withoutB, read); }, true},
        {"upload into a new node",
         [&](const StoredTree& read) {
             // Node 3 is the position of N, which is not stored yet, so this upload has to save
             // withoutB too.
             librarytree::upload(connection, withoutB, 3, file(QStringLiteral("n.doc"), "n"), read);
         },
         true},
        // Into a stored node the tree is not saved, so a node removed here
        // does not matter.
        {"upload into a stored node",
         [&](const StoredTree& read) {
             // Node 2 is A, already stored at index 2, so the upload adds a document without
             // saving the tree.
             librarytree::upload(connection, withoutB, 2, file(QStringLiteral("a.doc"), "a"), read);
         },
         false},
    };
    for (const auto& action : actions) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(action.what) + ", " + c.what);
            // Documents from the previous combination are cleared, so document 30 exists only when
            // the meanwhile step stores it.
            env.exec(QStringLiteral("delete from Resources"));
            storeTree(rows);
            storeDocument(20, 2);
            StoredTree read = librarytree::read(connection);
            c.meanwhile(read);
            const std::vector<StoredNode> before = storedRows();
            const qint64 documents = env.scalar(QStringLiteral("select count(*) from Resources")).toLongLong();
            const QString said = refusal([&] { action.act(read); });
            // The one combination that is expected to complete, so the unchanged-state checks
            // below are skipped.
            if (QLatin1String(c.said) == QLatin1String("removed in this window") && !action.refusedWhenRemovedNodeHoldsDocuments) {
                EXPECT_TRUE(said.isEmpty()) << said.toStdString();
                continue;
            }
            EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
            // A refusal must leave the rows, the number of documents and document 20's index
            // exactly as they were.
            EXPECT_EQ(storedRows(), before);
            EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from Resources")).toLongLong(), documents);
            EXPECT_EQ(documentIndex(20), QStringLiteral("2"));
        }
    }
}

// ---------------------------------------------------------------- documents

TEST_F(LibraryTreeTest, UploadsNumberVersionsOfANameWithinOneNode)
{
    storeTree({{2, 1, "Library", "X"}, {3, 1, "Library", "Y"}});
    const StoredTree read = librarytree::read(connection);
    // Both nodes are stored, so their positions 2 and 3 match their stored indices.
    const std::vector<Node> nodes = {kRoot, {1, "Library", "X", 2}, {1, "Library", "Y", 3}};
    const struct {
        int node;
        const char* name;
        QByteArray bytes;
        qint64 version;
    } uploads[] = {
        {2, "O'Neil report.doc", "first", 1},
        {2, "O'Neil report.doc", "second", 2},
        // Names compare without regard to case, accented letters too.
        {2, "o'neil REPORT.doc", "third", 3},
        {3, "O'Neil report.doc", "elsewhere", 1},
        {3, "émile.doc", "accented", 1},
        {3, "ÉMILE.DOC", "ACCENTED", 2},
    };
    int n = 0;
    for (const auto& u : uploads) {
        SCOPED_TRACE(u.bytes.toStdString());
        // Each from a folder of its own, as the same name would come.
        const QString folder = env.path(QStringLiteral("from%1").arg(++n));
        QDir().mkpath(folder);
        const QString path = writeFile(folder + QStringLiteral("/") + QString::fromUtf8(u.name), u.bytes);
        // An upload into a stored node saves no tree, so nothing is returned.
        EXPECT_FALSE(librarytree::upload(connection, nodes, u.node, path, read).has_value());
        db::Recordset rs = connection.openRecordset(
            db::JetSql(QStringLiteral("select * from Resources order by DocumentId desc")));
        EXPECT_EQ(rs.value(QStringLiteral("Document")).toByteArray(), u.bytes);
        EXPECT_EQ(rs.text(QStringLiteral("DocumentName")), QString::fromUtf8(u.name));
        EXPECT_EQ(rs.value(QStringLiteral("ObjectIndex")).toLongLong(), u.node);
        // Versions count per node and per name, ignoring case: the third upload to X is 3, while
        // the same name in Y starts again at 1.
        EXPECT_EQ(rs.value(QStringLiteral("DocuemntVersion")).toLongLong(), u.version);
    }
}

TEST_F(LibraryTreeTest, AnUploadIntoANodeNotSavedYetSavesTheTreeWithIt)
{
    storeTree({{2, 1, "Library", "Old"}, {3, 1, "Library", "Forms"}});
    storeDocument(30, 3);
    const StoredTree read = librarytree::read(connection);
    // Old removed; Intake added under Forms, which moves to 2.
    const std::vector<Node> nodes = {kRoot, {1, "Library", "Forms", 3}, {2, "Catagory", "Intake", 0}};
    // Because the target node was not stored, the upload saves the tree and returns it as now
    // stored.
    const std::optional<StoredTree> saved =
        librarytree::upload(connection, nodes, 3, file(QStringLiteral("consent.doc"), "c"), read);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->rows, librarytree::read(connection).rows);
    EXPECT_EQ(storedRows(), (std::vector<StoredNode>{{1, 0, "Root", "Main Library"},
                                                     {2, 1, "Library", "Forms"},
                                                     {3, 2, "Catagory", "Intake"}}));
    // Intake is stored at index 3, and the new document follows it there.
    EXPECT_EQ(env.scalar(QStringLiteral("select ObjectIndex from Resources where DocumentName = 'consent.doc'")).toInt(), 3);
    // Document 30 moves with Forms from 3 to 2.
    EXPECT_EQ(documentIndex(30), QStringLiteral("2"));
}

// Root, Old (2), Board (3), Staff (4); minutes under Board (10) and under
// Staff (20). Another window removes Old and saves: Board is 2 now, Staff
// 3, and the documents moved with them. Listing and linking go by the tree
// a window read, so by the old one they list and link nothing.
TEST_F(LibraryTreeTest, DocumentsAreListedAndLinkedOnlyByTheTreeAsStored)
{
    storeTree({{2, 1, "Library", "Old"}, {3, 1, "Library", "Board"}, {4, 1, "Library", "Staff"}});
    storeDocument(10, 3);
    storeDocument(20, 4);
    storeDocument(30, 1, QStringLiteral("rules.txt"));
    // The returned id is used below as the record to link documents to.
    const qint64 record = env.insert(QStringLiteral("Personal Information"), {{QStringLiteral("First Name"), "Ann"}});
    const qint64 inactive = env.insert(QStringLiteral("Personal Information"),
                                       {{QStringLiteral("First Name"), "Bo"}, {QStringLiteral("Active"), 0}});
    const StoredTree before = librarytree::read(connection);
    // The save is made through this same connection, and before stays as the stale read another
    // window would still hold.
    const StoredTree after = librarytree::save(
        connection, {kRoot, {1, "Library", "Board", 3}, {1, "Library", "Staff", 4}}, before);
    ASSERT_EQ(documentIndex(10), QStringLiteral("2"));

    // Returns "refused" when documents gives no recordset, else the listed DocumentIds joined by
    // commas.
    auto listed = [&](int stored, const StoredTree& read) {
        std::optional<db::Recordset> rs = librarytree::documents(connection, stored, read);
        if (!rs) return QStringLiteral("refused");
        QStringList ids;
        for (; !rs->eof(); rs->moveNext()) ids << rs->text(QStringLiteral("DocumentId"));
        return ids.join(QLatin1Char(','));
    };
    const struct {
        const char* what;
        int stored;
        // Held by reference; before and after outlive both tables.
        const StoredTree& read;
        const char* documents;
    } lists[] = {
        {"Board by the tree as stored", 2, after, "10"},
        {"Staff by the tree as stored", 3, after, "20"},
        {"Board by the old tree", 3, before, "refused"},
        {"the removed node by the old tree", 2, before, "refused"},
        // The root is the root in every tree.
        {"the root by the old tree", 1, before, "30"},
    };
    for (const auto& l : lists) EXPECT_EQ(listed(l.stored, l.read), QLatin1String(l.documents)) << l.what;

    // An id taken as having no Personal Information row.
    const qint64 gone = record + 100;
    const struct {
        const char* what;
        qint64 document;
        int stored;
        qint64 record;
        const StoredTree& read;
        Link outcome;
    } links[] = {
        {"Board's document listed by the tree as stored", 10, 2, record, after, Link::Made},
        {"Staff's document listed under Board by the old tree", 20, 3, record, before, Link::LibraryChanged},
        {"Board's document listed by the old tree", 10, 3, record, before, Link::LibraryChanged},
        {"a document not under the node it is said to be listed under", 10, 3, record, after, Link::LibraryChanged},
        {"the root's document by the old tree", 30, 1, record, before, Link::Made},
        {"an inactive record", 10, 2, inactive, after, Link::RecordNotFound},
        {"a record that is gone", 10, 2, gone, after, Link::RecordNotFound},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.what);
        // Clearing links first makes the counts below reflect only this one call.
        env.exec(QStringLiteral("delete from ReferenceInfo"));
        EXPECT_EQ(librarytree::link(connection, l.document, l.stored, l.record, l.read), l.outcome);
        const QString linked = env.scalar(QStringLiteral("select count(*) from ReferenceInfo where DocumentId = %1 "
                                                         "and PersonalInformationId = %2")
                                              .arg(l.document)
                                              .arg(l.record))
                                   .toString();
        // Every outcome except Made is expected to write no link at all.
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from ReferenceInfo")).toLongLong(),
                  l.outcome == Link::Made ? 1 : 0);
        EXPECT_EQ(linked, l.outcome == Link::Made ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Listing a node's documents reads; it does not wait for another window or
// program that is writing, as the list did before it checked the tree.
TEST_F(LibraryTreeTest, DocumentsAreListedWhileAnotherProgramWrites)
{
    storeTree({{2, 1, "Library", "Board"}});
    storeDocument(10, 2);
    const StoredTree read = librarytree::read(connection);
    db::Connection other;
    other.open(env.databasePath());
    // The open transaction on a second connection holds a write, as another program would.
    db::Transaction writing(other);
    other.run(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('Adams')"));

    // The timeout is shortened so a listing that waits on the writer fails in about 300 ms with a
    // db::Error instead of stalling the test.
    db::setBusyTimeout(300);
    std::optional<db::Recordset> rs;
    // Catches db::Error rather than only InputError, so a busy timeout shows up as a message
    // instead of an uncaught exception.
    const QString refused = [&] {
        try {
            rs = librarytree::documents(connection, 2, read);
        } catch (const db::Error& e) {
            return e.message();
        }
        return QString();
    }();
    // The timeout is set back to 10000 before any assertion can end the test early.
    db::setBusyTimeout(10000);
    EXPECT_EQ(refused, QString());
    ASSERT_TRUE(rs.has_value());
    // The recordset is expected to be on document 10, the only one under Board, without any move.
    EXPECT_EQ(rs->text(QStringLiteral("DocumentId")), QStringLiteral("10"));
}

} // namespace

#include "records/LibraryTree.h"

#include "common/Statements.h"
#include "common/StoredFiles.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "records/Statements.h"

#include <QHash>
#include <QSet>
#include <QVariantList>
#include <algorithm>
#include <tuple>

namespace records::librarytree {

namespace {

namespace st = records::statements;

// Whether the stored tree is still the one read.
bool unchanged(db::Connection& connection, const StoredTree& read)
{
    // Rows of one index and parent come in no set order.
    std::vector<StoredNode> now = librarytree::read(connection).rows;
    std::vector<StoredNode> then = read.rows;
    std::sort(now.begin(), now.end());
    std::sort(then.begin(), then.end());
    return now == then;
}

// Refuses, saying `consequence`, to store anything by a tree that the
// window does not hold whole or that is no longer the one stored.
void requireAsRead(db::Connection& connection, const StoredTree& read, const QString& consequence)
{
    if (!read.complete)
        throw db::InputError(QStringLiteral("The library structure could not be read completely when this window "
                                            "opened, so %1: the libraries and categories that were not read would be "
                                            "lost. Close the window and open the library again.")
                                 .arg(consequence));
    if (!unchanged(connection, read))
        throw db::InputError(QStringLiteral("The library structure was changed in another window or program since "
                                            "this window read it, so %1. Close the window and open the library again "
                                            "to work on the structure as it is stored now.")
                                 .arg(consequence));
}

// Replaces the stored tree within the caller's transaction, as save() does.
StoredTree write(db::Connection& connection, const std::vector<Node>& nodes, const StoredTree& read,
                 const QString& consequence)
{
    requireAsRead(connection, read, consequence);
    // One row per node, parents before children.
    connection.run(st::kClearLibraryTree);
    db::Recordset rs = connection.openRecordset(st::kLibraryNodes);
    for (int i = 1; i <= int(nodes.size()); ++i) {
        const Node& node = nodes[i - 1];
        const bool root = node.parent == 0;
        rs.addNew();
        rs.setValue(QStringLiteral("ObjectText"), node.text);
        rs.setValue(QStringLiteral("ObjectIndex"), i);
        rs.setValue(QStringLiteral("ObjectType"), root ? QStringLiteral("Root") : node.type);
        rs.setValue(QStringLiteral("ObjectParentIndex"), root ? 0 : node.parent);
        rs.updateBatch();
    }
    rs.close();

    // Documents move with their nodes to the nodes' new numbers. Nodes not
    // saved before hold no documents, and a removed node held none when it
    // was removed; one that has been given documents since by another window
    // stays, so that nothing stored ends up under no node.
    QList<int> kept;
    for (const Node& node : nodes)
        if (node.stored > 0) kept << node.stored;
    const QSet<int> keptIndices(kept.begin(), kept.end());
    QList<int> removed;
    for (const StoredNode& row : read.rows)
        if (!keptIndices.contains(int(row.index))) removed << int(row.index);
    if (documentsUnder(connection, removed) > 0)
        throw db::InputError(QStringLiteral("Documents have been stored in another window or program under a "
                                            "library or category removed in this window, so the structure is not "
                                            "saved. Close the window and open the library again."));
    connection.run(st::unfileDocumentsOutside(kept.size()), QVariantList(kept.begin(), kept.end()));
    for (int i = 1; i <= int(nodes.size()); ++i) {
        const int stored = nodes[i - 1].stored;
        if (stored > 0 && stored != i) connection.run(st::kMoveDocuments, {-i, stored});
    }
    connection.run(st::kSettleMovedDocuments);
    return librarytree::read(connection);
}

} // namespace

bool StoredNode::operator<(const StoredNode& other) const
{
    return std::tie(index, parent, type, text) < std::tie(other.index, other.parent, other.type, other.text);
}

StoredTree read(db::Connection& connection)
{
    StoredTree tree;
    for (db::Recordset rs = connection.openRecordset(st::kLibraryTree); !rs.eof(); rs.moveNext())
        tree.rows.push_back({rs.value(QStringLiteral("ObjectIndex")).toLongLong(),
                             rs.value(QStringLiteral("ObjectParentIndex")).toLongLong(),
                             rs.text(QStringLiteral("ObjectType")), rs.text(QStringLiteral("ObjectText"))});
    tree.complete = true;
    return tree;
}

Built build(const StoredTree& tree)
{
    Built built;
    // Where the nodes built so far stand among the nodes, by the stored
    // index each was saved under: a row finds its parent by that number.
    QHash<qint64, int> position = {{kRootIndex, kRootIndex}};
    for (const StoredNode& row : tree.rows) {
        int parent = position.value(row.parent, 0);
        if (parent == 0) {
            ++built.misplaced;
            parent = kRootIndex;
        }
        built.nodes.push_back({parent, row.type, row.text, int(row.index)});
        position.insert(row.index, int(built.nodes.size()) + 1);
    }
    return built;
}

qint64 documentCount(db::Connection& connection, int stored)
{
    return connection.countRows(st::nodeDocuments(stored));
}

qint64 documentsUnder(db::Connection& connection, const QList<int>& stored)
{
    if (stored.isEmpty()) return 0;
    return connection.query(st::documentsUnder(stored.size()), QVariantList(stored.begin(), stored.end()))
        .value(QStringLiteral("Documents"))
        .toLongLong();
}

StoredTree save(db::Connection& connection, const std::vector<Node>& nodes, const StoredTree& read)
{
    db::Transaction transaction(connection);
    StoredTree saved = write(connection, nodes, read, QStringLiteral("it is not saved"));
    transaction.commit();
    return saved;
}

std::optional<StoredTree> upload(db::Connection& connection, const std::vector<Node>& nodes, int index,
                                 const QString& filePath, const StoredTree& read)
{
    const QString consequence = QStringLiteral("the document is not stored");
    const Node& node = nodes.at(std::size_t(index - 1));
    const QString name = storedfiles::storedName(filePath);
    db::Transaction transaction(connection);
    // The document goes under the node's stored index, which must still
    // name this node; a node not saved yet is saved with the tree first.
    std::optional<StoredTree> saved;
    if (node.stored == 0)
        saved = write(connection, nodes, read, consequence);
    else
        requireAsRead(connection, read, consequence);
    const int at = saved ? index : node.stored;
    db::Recordset documents = connection.openRecordset(st::kDocuments);
    storedfiles::storeVersion(connection, documents, QStringLiteral("Document"), filePath,
                              {st::kNewestDocumentVersion, {at, name}}, QStringLiteral("DocuemntVersion"),
                              [&](db::Recordset& row) {
                                  row.setValue(QStringLiteral("ObjectIndex"), at);
                                  row.setValue(QStringLiteral("DocumentName"), name);
                              });
    transaction.commit();
    return saved;
}

std::optional<db::Recordset> documents(db::Connection& connection, int stored, const StoredTree& read)
{
    // The tree and the documents as one state of the library, read without
    // waiting for another window's or program's writing.
    db::Transaction transaction(connection, db::Transaction::For::Reading);
    if (stored != kRootIndex && !unchanged(connection, read)) return std::nullopt;
    db::Recordset rs = connection.openRecordset(st::documentList(stored));
    transaction.commit();
    return rs;
}

Link link(db::Connection& connection, qint64 document, int stored, qint64 record, const StoredTree& read)
{
    db::Transaction transaction(connection);
    if (connection.query(common::statements::kActiveClientRecord, {record}).eof()) return Link::RecordNotFound;
    if (connection.query(st::kDocumentInNode, {document, stored}).eof()
        || (stored != kRootIndex && !unchanged(connection, read)))
        return Link::LibraryChanged;
    db::Recordset links = connection.openRecordset(st::kDocumentLinks);
    links.addNew();
    links.setValue(QStringLiteral("DocumentId"), document);
    links.setValue(QStringLiteral("PersonalInformationId"), record);
    links.updateBatch();
    transaction.commit();
    return Link::Made;
}

} // namespace records::librarytree

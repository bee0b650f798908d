#pragma once

#include "db/Recordset.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The document library's tree as it is stored (ObjectTbl), and the
// documents filed under its nodes (Resources).
//
// A node's index is its place among the tree's nodes in order of addition,
// the root "Main Library" being 1; a parent always comes before its
// children. Each save stores one row per node under its index, the root as
// the "Root" row. A document is stored under the index its node had when the
// tree was last saved, and moves with its node when a save renumbers it.
//
// A window works on the tree as it read it. Whatever it then does by a
// node's number (saving the tree, storing a document, listing a node's
// documents, linking one to a client record) first checks, in the same
// transaction, that the stored tree is still the one read: once another
// window or program has saved another tree, a number may name another node.
namespace records::librarytree {

// The root's index. The root is the first node of every tree, so the
// documents under it are its own whatever the tree holds.
inline constexpr int kRootIndex = 1;

// A stored row of the tree.
struct StoredNode {
    qint64 index = 0;
    qint64 parent = 0;
    QString type;
    QString text;
    bool operator==(const StoredNode&) const = default;
    bool operator<(const StoredNode& other) const;
};

// The stored tree as a window read it: every row but the root's, by index.
struct StoredTree {
    std::vector<StoredNode> rows;
    // Whether the window holds every node of it. A window that does not
    // never saves its tree: the nodes it lacks would be lost.
    bool complete = false;
};

// A node of the tree a window holds, the nodes in order of addition.
struct Node {
    // The parent's index among the nodes; 0 for the root.
    int parent = 0;
    // "Library" or "Catagory"; the root has none.
    QString type;
    QString text;
    // The index its documents are stored under: 0 for a node not saved yet.
    int stored = 0;
};

// Reads the whole stored tree.
StoredTree read(db::Connection& connection);

// The nodes that a stored tree gives, after the root, in the order they are
// added: each under the node built before it whose stored index is its
// parent's. A row whose parent is not among them goes under the root and is
// counted as misplaced.
struct Built {
    std::vector<Node> nodes;
    int misplaced = 0;
};
Built build(const StoredTree& tree);

// How many documents are stored under the node with this stored index.
qint64 documentCount(db::Connection& connection, int stored);
// How many are stored under any of these stored indices.
qint64 documentsUnder(db::Connection& connection, const QList<int>& stored);

// Replaces the stored tree with `nodes` (the root first) in one
// transaction; each node's documents move with it to its new index. Refused
// with a db::InputError that says why when the window does not hold all of
// `read`, when the stored tree is no longer `read`, or when documents were
// stored meanwhile under a node that `nodes` no longer holds. Returns the
// tree as now stored: node i then has the stored index i.
StoredTree save(db::Connection& connection, const std::vector<Node>& nodes, const StoredTree& read);

// Stores the file as the next version of its name in the node at `index`
// (1-based) of `nodes`, in one transaction. A node not saved yet is saved
// with the whole tree first, so that every document has its node; the tree
// as then stored is returned. Refused as save() refuses.
std::optional<StoredTree> upload(db::Connection& connection, const std::vector<Node>& nodes, int index,
                                 const QString& filePath, const StoredTree& read);

// The documents stored under a node, read with the check that the stored
// tree is still `read`: nothing when it is not. The rows stay readable while
// `connection` is open.
std::optional<db::Recordset> documents(db::Connection& connection, int stored, const StoredTree& read);

// Links a document to a client record, in one transaction: only while the
// record is there and active, the document still stored under the node it
// was listed under (`stored`), and the stored tree still `read`.
enum class Link { Made, RecordNotFound, LibraryChanged };
Link link(db::Connection& connection, qint64 document, int stored, qint64 record, const StoredTree& read);

} // namespace records::librarytree

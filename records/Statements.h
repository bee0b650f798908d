#pragma once

#include "db/Sql.h"

#include <QString>

// The statements the record windows send (common/Statements.h tells the two
// dialects apart). Keys go in as numbers.
namespace records::statements {

// ---------------------------------------------------------------- the record layout

// The record view's tabs, and the fields of them all with their tab's
// caption and tool tip, in display order.
inline const db::JetSql kTabs{QStringLiteral("select * from TabInfo")};
inline const db::JetSql kFields{
    QStringLiteral("SELECT *, TabInfo.TabNam, TabInfo.TabDescription FROM FieldInfo INNER JOIN TabInfo ON  "
                   "FieldInfo.TabId = TabInfo.TabId order by FieldDisplayOrder")};

// The designer's tabs, and its fields with their tab's caption and tool
// tip, in display order: the layout a designer reads.
inline const db::JetSql kDesignerTabs{QStringLiteral("select * from TabInfo where TabEdit = 1")};
inline const db::JetSql kDesignerFields{
    QStringLiteral("SELECT FieldInfo.*, TabInfo.TabNam, TabInfo.TabDescription FROM FieldInfo INNER JOIN TabInfo ON "
                   "FieldInfo.TabId = TabInfo.TabId where FieldEdit = 1 ORDER BY FieldDisplayOrder")};
// Where a saved layout's rows are written.
inline const db::JetSql kEditableTabs{QStringLiteral("select * from TabInfo Where TabEdit = 1")};
inline const db::JetSql kEditableFields{QStringLiteral("select * from FieldInfo Where FieldEdit = 1")};
// The captions of the record view's tabs that are not the designer's.
inline const QString kOtherTabs = QStringLiteral("SELECT TabNam FROM TabInfo WHERE TabEdit IS NOT 1");
// The fields of the record view that are not the designer's, with their
// tab's caption.
inline const QString kOtherFields = QStringLiteral(
    "SELECT t.TabNam, f.FieldName FROM FieldInfo AS f INNER JOIN TabInfo AS t ON f.TabId = t.TabId WHERE "
    "f.FieldEdit IS NOT 1");
// Removes the designer's fields of one tab (its TabId bound), which a save
// writes anew.
inline const QString kClearDesignerFields = QStringLiteral("DELETE FROM FieldInfo WHERE FieldEdit = 1 AND TabId = ?");
// Every object of the database by its type and name; tabTable is 1 for a
// table whose rows link to client records (it has PersonalInformationId).
inline const QString kDatabaseObjects = QStringLiteral(
    "SELECT m.type, m.name, m.type = 'table' AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) AS c WHERE c.name = "
    "'PersonalInformationId' COLLATE NOCASE) AS tabTable FROM sqlite_schema AS m");

// ---------------------------------------------------------------- the record view

// Every client record: where a new one is added.
inline const db::JetSql kClientRecords{QStringLiteral("select * from [Personal Information]")};
db::JetSql clientRecord(qint64 record);

// The rows of a tab's table (the caption quoted as a name): where a new
// record's row is added.
QString tabRows(const QString& caption);

// What the record view's list tabs show: the record's stored attachment
// versions, the library documents linked to it, the meetings filed under it
// (each with its key, which the list keeps for its row commands).
db::JetSql recordAttachments(qint64 record);
db::JetSql recordDocuments(qint64 record);
db::JetSql recordMeetings(qint64 record);

// ---------------------------------------------------------------- the document library

// The stored nodes of the tree: every row but the root's.
inline const db::JetSql kLibraryTree{
    QStringLiteral("SELECT ObjectTbl.* From ObjectTbl Where (((ObjectTbl.ObjectType) <> \"Root\")) "
                   "ORDER BY ObjectTbl.ObjectIndex, ObjectTbl.ObjectParentIndex;")};
// Where the tree is written.
inline const db::JetSql kLibraryNodes{QStringLiteral("select * from ObjectTbl")};

// The documents stored under a node: counted in the tree, and listed.
db::JetSql nodeDocuments(qint64 node);
db::JetSql documentList(qint64 node);
// Where documents are added, and links between documents and records.
inline const db::JetSql kDocuments{QStringLiteral("select * from Resources")};
inline const db::JetSql kDocumentLinks{QStringLiteral("Select * from ReferenceInfo")};

// A save replaces the stored tree: its rows go, then each node's row is
// added through kLibraryNodes.
inline const QString kClearLibraryTree = QStringLiteral("DELETE FROM ObjectTbl");
// How many documents are stored under any of `nodes` stored indices, bound
// to its `?` marks.
QString documentsUnder(qsizetype nodes);
// Documents stored under none of `nodes` stored indices (bound to its `?`
// marks) lose their index, so that no node that takes one later gets them.
QString unfileDocumentsOutside(qsizetype nodes);
// A save moves each node's documents to the node's new index: first to its
// negative, so that a new index is never taken for another node's old one,
// then back to the positive.
inline const QString kMoveDocuments = QStringLiteral("UPDATE Resources SET ObjectIndex = ? WHERE ObjectIndex = ?");
inline const QString kSettleMovedDocuments =
    QStringLiteral("UPDATE Resources SET ObjectIndex = -ObjectIndex WHERE ObjectIndex < 0");
// The newest version of a name (without regard to case) within a node; the
// node narrows the rows before the names are compared.
inline const QString kNewestDocumentVersion = QStringLiteral(
    "SELECT max(DocuemntVersion) FROM Resources WHERE ObjectIndex = ? AND folded(DocumentName) = folded(?)");
// The document with this key, when it is stored under this node.
inline const QString kDocumentInNode =
    QStringLiteral("SELECT DocumentId FROM Resources WHERE DocumentId = ? AND ObjectIndex = ?");

} // namespace records::statements

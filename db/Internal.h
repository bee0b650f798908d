#pragma once

// Shared state of connections and recordsets; not for use outside db/.

#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

#include <sqlite3.h>

namespace db {

enum class ColumnKind { Text, Number, DateTime, YesNo, Blob };

ColumnKind kindOfDeclaredType(const char* declaredType);

struct TableColumn {
    QString name;
    ColumnKind kind;
};

struct TableInfo {
    QString name;
    std::vector<TableColumn> columns;
    // The row ids are counter keys that are never handed out again, so a
    // row id names one row for good. Otherwise a deleted row's id can come
    // back with a newer row.
    bool stableRowid = false;
    QHash<QString, int> index; // lower-case name -> column
    int find(const QString& column) const { return index.value(column.toLower(), -1); }
};

struct ConnectionData {
    sqlite3* db = nullptr;
    QString path;
    quint64 generation = 0;
    int transactionDepth = 0;
    QHash<QString, std::shared_ptr<TableInfo>> tables;
    qint64 tablesSchemaVersion = -1; // the schema the cached tables were read from

    ~ConnectionData();
    [[noreturn]] void fail(const QString& context = QString()) const;
    void check(int rc, const QString& context = QString()) const;
    void exec(const char* sql) const;
    // Columns of a table, or null when there is no such table.
    std::shared_ptr<TableInfo> tableInfo(const QString& table);
};

// Makes the writes within its scope all-or-nothing: an immediate transaction
// of its own, or a savepoint within a transaction already open on the
// connection. Without commit() everything is undone.
class WriteScope {
public:
    explicit WriteScope(ConnectionData& connection);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    void commit();

private:
    ConnectionData& m_conn;
    bool m_own;
    bool m_done = false;
};

// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(ConnectionData& connection, const QString& sql, bool singleStatement = true);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    bool step(); // true while a row is available
    void bind(int index, const QVariant& value);

private:
    ConnectionData& m_conn;
    sqlite3_stmt* m_stmt = nullptr;
};

struct Column {
    QString name;
    ColumnKind kind;
    int tableColumn = -1; // column of the one selected table, if any
};

struct Row {
    qint64 rowid = 0;
    std::vector<QVariant> values; // a long binary column holds its size here
    bool deleted = false;
};

struct RecordsetData {
    std::shared_ptr<ConnectionData> conn;
    quint64 generation = 0;
    bool closed = false;

    QString readSql;  // what reads the rows
    QString countSql; // what counts them
    std::shared_ptr<TableInfo> table; // set when the rows can be changed
    std::vector<Column> columns;
    QHash<QString, int> byName;

    bool materialized = false;
    std::vector<Row> rows; // before materializing: only rows added here
    qint64 pos = 0;
    mutable qint64 count = -1;

    enum class Mode { None, Adding, Editing } mode = Mode::None;
    std::map<int, QVariant> pending;     // table column -> value
    std::map<int, QString> pendingFiles; // table column -> file to stream in
};

namespace detail {
// The statement without a final ORDER BY clause and trailing semicolons.
QString withoutOrderBy(const QString& sql);
}

} // namespace db

#pragma once

// Shared state of connections and recordsets; not for use outside db/.

#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <sqlite3.h>

namespace db {

namespace detail {

// A statement split into tokens: quoted texts and bracketed or double-quoted
// names are single tokens, so no rule over tokens ever looks inside a value.
enum class Kind { Space, Word, Number, Single, Double, Bracket, Punct };
struct Token {
    Kind kind;
    QString text;
    bool dropped = false;
};
std::vector<Token> tokenize(const QString& sql);
// The text of a single-quoted token without its quotes.
QString textOf(const Token& t);

// A value that an INSERT or UPDATE writes into a named column, standing
// alone in its place: a quoted text or a `?` mark.
struct WrittenValue {
    QString column;
    int token = -1;    // the value's token
    int parameter = 0; // the number of its `?` mark (from 1), or 0 for a text
};
struct Writes {
    QString table;
    std::vector<WrittenValue> values;
};
// What an INSERT or UPDATE writes where; nothing for any other statement.
std::optional<Writes> writtenValues(const std::vector<Token>& tokens);

// SQLite reads a statement only up to a NUL character. A quoted text that
// holds one is spelled out with char(0), so that it is stored exactly; a
// NUL anywhere else is refused (InputError).
QString withNulSpelledOut(const QString& sql);

// A SELECT whose every row is one row of the one table it reads:
// "SELECT [ALL] * | T.* FROM T [WHERE ...] [ORDER BY ...] [LIMIT ...]", with
// no join, grouping, compound or DISTINCT outside parentheses. Gives the
// tokens of its column list [first, last), or nothing.
std::optional<std::pair<int, int>> rowPerTableRow(const std::vector<Token>& tokens);

// Teaches the connection the folding function and the letters collation
// (see Folding.h).
void addFoldingFunction(sqlite3* db);

// UTF-8 from the database as text, exactly as stored. QString::fromUtf8
// takes a leading U+FEFF for a byte-order mark and drops it; here it stays,
// like any other character. Every text the database gives (values, names,
// messages) is read with this.
QString utf8Text(const char* data, qsizetype size = -1);
} // namespace detail

enum class ColumnKind { Text, Number, DateTime, YesNo, Blob };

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

// A prepared statement kept for the next time its text runs.
struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false; // in use by a Statement now
};

// The columns that the `?` marks of a statement write into.
struct MarkColumns {
    std::shared_ptr<TableInfo> table;
    std::vector<std::pair<int, int>> marks; // (mark from 0, column of the table)
};

struct ConnectionData {
    static constexpr int kCachedStatements = 64;
    sqlite3* db = nullptr;
    QString path;
    quint64 generation = 0;
    int transactionDepth = 0;
    qint64 waitingSince = 0; // when the present wait for another connection's lock began
    QHash<QString, std::shared_ptr<TableInfo>> tables;
    qint64 tablesSchemaVersion = -1; // the schema the cached tables were read from
    QHash<QString, CachedStatement> statements;
    QHash<QString, std::optional<detail::Writes>> writes; // what each statement text writes where
    QHash<QString, MarkColumns> markColumns;              // read with the tables, dropped with them

    ~ConnectionData();
    // Throws the connection's last error (BusyError when another connection
    // held the lock); logs it with the text of the statement it came from
    // (or what was being done), never with its values.
    [[noreturn]] void fail(const QString& statement) const;
    void check(int rc, const QString& statement) const;
    void exec(const char* sql) const;
    // Runs a statement whose failure no caller can be told of (a rollback in
    // a destructor): a failure is logged as a warning. Returns whether it ran.
    bool execOrLog(const char* sql) const;
    void finalizeStatements();
    void dropIdleStatements();
    // Brings what the connection knows of the schema up to date.
    void refreshSchema();
    // Drops the tables read before another connection changed the schema;
    // gives the schema's version.
    qint64 checkTables();
    // Columns of a table, or null when there is no such table.
    std::shared_ptr<TableInfo> tableInfo(const QString& table);
    // What the statement writes where (kept per statement text).
    const std::optional<detail::Writes>& writesOf(const QString& sql);
    // The values of the statement's `?` marks, each converted for the column
    // it is written into, where the statement writes one.
    QVariantList convertWritten(const QString& sql, QVariantList values);
    // The statement with each quoted text that it writes into a date/time or
    // a Yes/No column in the column's stored form (InputError when it does
    // not fit), so that a column holds one form whatever wrote it.
    QString convertWrittenTexts(const QString& sql);
};

// One prepared statement, ready to run. Statements are kept by the
// connection and reset when they go out of scope, so that a text that runs
// again is not prepared again. A kept statement is prepared anew by the
// database when it runs after a change of the schema, but not before: what
// it says of its columns can be out of date until then, so a statement whose
// columns are read is prepared fresh (Fresh).
class Statement {
public:
    enum Reuse { Kept, Fresh };
    Statement(ConnectionData& connection, const QString& sql, Reuse reuse = Kept);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    bool step(); // true while a row is available
    void bind(int index, const QVariant& value);

private:
    ConnectionData& m_conn;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_cached = false;
};

// While it lives, the connection's page cache may grow to kSizeKiB: for
// reading a snapshot's rows, which go in one pass and, taken in the order of
// an index or a sort, visit the pages of a table many times over. A cache
// that holds the table reads each page from the file once. Afterwards the
// cache is back at its size before, SQLite's own 2 MB, through which stored
// files stream best, and the pages beyond that are given back.
//
// A sort keeps as many bytes in memory as the cache may hold before it
// writes to temporary files, so a read that sorts takes at most twice
// kSizeKiB: under 48 MB for one connection. The pages are taken as they are
// read: a small table costs no more than its size.
class ReadingCache {
public:
    static constexpr int kSizeKiB = 20 * 1024;
    explicit ReadingCache(sqlite3* db);
    ~ReadingCache();
    ReadingCache(const ReadingCache&) = delete;
    ReadingCache& operator=(const ReadingCache&) = delete;

private:
    sqlite3* m_db;
    std::optional<int> m_before;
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
    bool inMemory = false; // on no database: `table` describes its fields

    QString readSql;  // what reads the rows
    QVariantList values; // bound to its `?` marks
    std::shared_ptr<TableInfo> table; // set when the rows can be changed
    std::vector<Column> columns;
    QHash<QString, int> byName;

    bool materialized = false;
    std::vector<Row> rows; // before materializing: only rows added here
    qint64 pos = 0;

    enum class Mode { None, Adding, Editing } mode = Mode::None;
    std::map<int, QVariant> pending;     // table column -> value
    std::map<int, QString> pendingFiles; // table column -> file to stream in
};

// A date, a time or a date-time in the stored form ('yyyy-MM-dd HH:mm:ss';
// a time alone on the day timeOnlyDate()).
QString storedDateTime(const QVariant& value);

// A value converted for the column it is written into: text into a
// date/time column read as a date or a time, into a number column as a
// number, and so on. Throws InputError for a value that does not fit.
QVariant convertForColumn(const TableColumn& column, const QVariant& value);



} // namespace db

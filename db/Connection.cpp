#include "db/Connection.h"

#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Internal.h"
#include "db/Log.h"
#include "db/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QDateTime>
#include <QTemporaryFile>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace db {

QString detail::utf8Text(const char* data, qsizetype size)
{
    if (!data) return QString();
    if (size < 0) size = qsizetype(qstrlen(data));
    // The marks at the start are kept one by one; what follows them does
    // not start with one, so the decoder drops nothing.
    static constexpr char kMark[] = "\xEF\xBB\xBF";
    qsizetype marks = 0;
    while (size - 3 * marks >= 3 && memcmp(data + 3 * marks, kMark, 3) == 0) ++marks;
    if (marks == 0) return QString::fromUtf8(data, size);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(data + 3 * marks, size - 3 * marks);
}

namespace {

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

std::atomic<int> s_busyTimeout{10000};
// Until when a new wait for another connection's lock gives up at once:
// after a wait has run out, the next ones (the other loaders of a window that
// opens) do not wait again for as long.
std::atomic<qint64> s_noWaitUntil{0};

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

// Called by SQLite while another connection holds the lock this one needs;
// `attempt` counts from 0 for each wait. Returns 0 to give up.
int waitForLock(void* data, int attempt)
{
    auto* conn = static_cast<ConnectionData*>(data);
    const qint64 t = now();
    if (attempt == 0) {
        if (t < s_noWaitUntil) return 0;
        conn->waitingSince = t;
    }
    const int timeout = s_busyTimeout;
    if (t - conn->waitingSince >= timeout) {
        s_noWaitUntil = t + timeout;
        return 0;
    }
    static const int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    const int delay = attempt < int(std::size(delays)) ? delays[attempt] : 100;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(delay, timeout - (t - conn->waitingSince))));
    return 1;
}

// Turns on the overwriting of deleted content where it costs no extra
// writes. Returns why that failed, or nothing.
QString setSecureDelete(sqlite3* handle)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(handle, "PRAGMA secure_delete = FAST", -1, &st, nullptr);
    int mode = -1;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) mode = sqlite3_column_int(st, 0);
    QString why;
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) why = detail::utf8Text(sqlite3_errmsg(handle));
    sqlite3_finalize(st);
    constexpr int kFast = 2; // what the pragma gives back for FAST
    if (why.isEmpty() && mode != kFast) why = QStringLiteral("PRAGMA secure_delete stands at %1, not FAST").arg(mode);
    return why;
}

QString busyMessage()
{
    return QStringLiteral("The database is busy: another window or program is writing to it. Please try again.");
}

// How the program reads a column of this declared type.
ColumnKind kindOfDeclaredType(const char* declaredType)
{
    if (!declaredType) return ColumnKind::Text;
    const QByteArray t = QByteArray(declaredType).toUpper();
    if (t.contains("DATE") || t.contains("TIME")) return ColumnKind::DateTime;
    if (t.contains("YESNO") || t.contains("BOOL")) return ColumnKind::YesNo;
    if (t.contains("BLOB") || t.contains("BINARY")) return ColumnKind::Blob;
    if (t.contains("INT") || t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB")
        || t.contains("CURRENCY") || t.contains("NUMERIC") || t.contains("DECIMAL"))
        return ColumnKind::Number;
    return ColumnKind::Text;
}

} // namespace

// ---------------------------------------------------------------- ConnectionData

ConnectionData::~ConnectionData()
{
    finalizeStatements();
    if (db) sqlite3_close_v2(db);
}

void ConnectionData::finalizeStatements()
{
    for (const CachedStatement& c : std::as_const(statements)) sqlite3_finalize(c.stmt);
    statements.clear();
}

void ConnectionData::dropIdleStatements()
{
    for (auto it = statements.begin(); it != statements.end();) {
        if (it->busy) {
            ++it;
        } else {
            sqlite3_finalize(it->stmt);
            it = statements.erase(it);
        }
    }
}

void ConnectionData::fail(const QString& statement) const
{
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_MISUSE;
    QString message = db ? detail::utf8Text(sqlite3_errmsg(db)) : QStringLiteral("The connection is not open.");
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) message = busyMessage();
    if (code == SQLITE_TOOBIG)
        message = QStringLiteral("The values are too large to be stored: one row holds at most %1 bytes.")
                      .arg(QLocale(QLocale::English).toString(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1)));
    // The statement's text, never its bound values: those are not in it.
    qCDebug(lcDb).noquote() << "Failed:" << message << "| statement:" << statement;
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) throw BusyError(message, code);
    throw Error(message, code, db && code != SQLITE_TOOBIG);
}

void ConnectionData::check(int rc, const QString& statement) const
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) fail(statement);
}

void ConnectionData::exec(const char* sql) const
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), QLatin1String(sql));
}

bool ConnectionData::execOrLog(const char* sql) const
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    qCWarning(lcDb).noquote() << "Failed:" << detail::utf8Text(sqlite3_errmsg(db)) << "| statement:" << sql;
    return false;
}

void ConnectionData::refreshSchema()
{
    // Any read of a table checks that the schema the connection knows is
    // the one in the file, and reads it again when another connection has
    // changed it; preparing a statement alone does not.
    Statement st(*this, QStringLiteral("SELECT 1 FROM sqlite_schema LIMIT 1"));
    st.step();
}

qint64 ConnectionData::checkTables()
{
    // Another connection may have changed a table since it was read.
    qint64 version = 0;
    {
        Statement st(*this, QStringLiteral("PRAGMA schema_version"));
        if (st.step()) version = sqlite3_column_int64(st.get(), 0);
    }
    if (version != tablesSchemaVersion) {
        tables.clear();
        markColumns.clear();
        tablesSchemaVersion = version;
    }
    return version;
}

std::shared_ptr<TableInfo> ConnectionData::tableInfo(const QString& table)
{
    checkTables();
    const QString key = table.toLower();
    if (auto found = tables.value(key)) return found;
    Statement st(*this, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), Statement::Fresh);
    auto info = std::make_shared<TableInfo>();
    info->name = table;
    QStringList keyColumns;
    bool integerKey = false;
    while (st.step()) {
        TableColumn c;
        c.name = detail::utf8Text(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
        const char* declared = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
        c.kind = kindOfDeclaredType(declared);
        if (sqlite3_column_int(st.get(), 5) > 0) {
            keyColumns << c.name;
            integerKey = declared && qstricmp(declared, "INTEGER") == 0;
        }
        info->index.insert(c.name.toLower(), int(info->columns.size()));
        info->columns.push_back(c);
    }
    if (info->columns.empty()) return nullptr;
    if (keyColumns.size() == 1 && integerKey) {
        // An INTEGER PRIMARY KEY is the row id; AUTOINCREMENT keeps it from
        // being reused.
        int autoIncrement = 0;
        if (sqlite3_table_column_metadata(db, nullptr, table.toUtf8().constData(), keyColumns[0].toUtf8().constData(),
                                          nullptr, nullptr, nullptr, nullptr, &autoIncrement) == SQLITE_OK)
            info->stableRowid = autoIncrement != 0;
    }
    tables.insert(key, info);
    return info;
}

// ---------------------------------------------------------------- Statement

Statement::Statement(ConnectionData& connection, const QString& sql, Reuse reuse) : m_conn(connection), m_sql(sql)
{
    if (!m_conn.db) throw Error(QStringLiteral("The connection is not open."));
    // A statement that ran before is taken again, unless it is in use.
    auto cached = reuse == Kept ? m_conn.statements.find(sql) : m_conn.statements.end();
    if (cached != m_conn.statements.end() && !cached->busy) {
        m_stmt = cached->stmt;
        cached->busy = true;
        m_cached = true;
        return;
    }
    const QByteArray utf8 = detail::withNulSpelledOut(sql).toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(m_conn.db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, &tail)
        != SQLITE_OK)
        m_conn.fail(sql);
    if (!m_stmt) throw Error(QStringLiteral("The statement is empty."));
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ';' && !QChar::isSpace(uchar(*p))) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw Error(QStringLiteral("Characters found after end of SQL statement."));
        }
    }
    if (reuse == Kept && cached == m_conn.statements.end()) {
        if (m_conn.statements.size() >= ConnectionData::kCachedStatements) m_conn.dropIdleStatements();
        m_conn.statements.insert(sql, {m_stmt, true});
        m_cached = true;
    }
}

Statement::~Statement()
{
    if (!m_stmt) return;
    auto cached = m_conn.statements.find(m_sql);
    if (m_cached && cached != m_conn.statements.end() && cached->stmt == m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        cached->busy = false;
    } else if (!m_cached) {
        sqlite3_finalize(m_stmt);
    } // else: the connection has been closed, which finalized it
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    m_conn.fail(m_sql);
}

void Statement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::QTime:
            bind(index, storedDateTime(value));
            return;
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    m_conn.check(rc, m_sql);
}

// ---------------------------------------------------------------- ReadingCache

namespace {

// Sets the page cache's size; a failure costs only speed, so it is logged.
void setCacheSize(sqlite3* db, int size)
{
    const QByteArray pragma = "PRAGMA cache_size = " + QByteArray::number(size);
    if (sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qCDebug(lcDb).noquote() << "Failed:" << detail::utf8Text(sqlite3_errmsg(db)) << "| statement:" << pragma;
}

} // namespace

ReadingCache::ReadingCache(sqlite3* db) : m_db(db)
{
    if (!m_db) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        m_before = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    // A negative size counts KiB, a positive one pages.
    if (m_before) setCacheSize(m_db, -kSizeKiB);
}

ReadingCache::~ReadingCache()
{
    if (m_before) setCacheSize(m_db, *m_before);
}

// ---------------------------------------------------------------- Connection

Connection::Connection() : d(std::make_shared<ConnectionData>()) {}
Connection::~Connection() = default;
Connection::Connection(const Connection&) = default;
Connection& Connection::operator=(const Connection&) = default;

void Connection::open(const QString& databasePath)
{
    if (d->db) throw Error(QStringLiteral("The connection is already open."));
    const QFileInfo info(databasePath);
    if (!info.exists())
        throw Error(QStringLiteral("The database file \"%1\" does not exist.").arg(nativePath(databasePath)));
    if (!info.isFile())
        throw Error(QStringLiteral("\"%1\" is a folder, not a database file.").arg(nativePath(databasePath)));
    // SQLite would take an empty file for a new database and write into it.
    if (info.size() == 0)
        throw Error(QStringLiteral("The file \"%1\" is empty: it is not a database.").arg(nativePath(databasePath)));
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &handle,
                                   SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = handle ? detail::utf8Text(sqlite3_errmsg(handle)) : detail::utf8Text(sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        throw Error(QStringLiteral("The database file \"%1\" cannot be opened: %2.").arg(nativePath(databasePath), why),
                    rc, true);
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_handler(handle, waitForLock, d.get());
    // Reading the schema tells a database from any other file.
    const int check = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        const QString why = detail::utf8Text(sqlite3_errmsg(handle));
        sqlite3_close_v2(handle);
        if ((check & 0xff) == SQLITE_BUSY || (check & 0xff) == SQLITE_LOCKED) throw BusyError(busyMessage(), check);
        throw Error(QStringLiteral("The file \"%1\" cannot be read as a database: %2.").arg(nativePath(databasePath), why),
                    check, true);
    }
    try {
        detail::addFoldingFunction(handle);
    } catch (...) {
        sqlite3_close_v2(handle);
        throw;
    }
    // SQLite's default page cache (2 MB) serves best: stored files stream through
    // it, and a larger cache only costs fresh memory on every connection. Only
    // while a recordset reads its rows may the cache grow (ReadingCache).
    //
    // What is deleted is overwritten wherever that costs no extra writes, so
    // that a deleted file or row does not stay readable in the file. Where
    // that cannot be set the connection still works, and the log says so.
    if (const QString why = setSecureDelete(handle); !why.isEmpty())
        qCWarning(lcDb).noquote() << "Deleted content may stay readable in" << nativePath(databasePath) << "|"
                                  << why;
    d->db = handle;
    d->path = databasePath;
    ++d->generation;
    d->transactionDepth = 0;
    d->tables.clear();
    d->tablesSchemaVersion = -1;
}

void Connection::close()
{
    if (!d->db) throw Error(QStringLiteral("The connection is not open."));
    if (d->transactionDepth > 0) d->execOrLog("ROLLBACK");
    d->transactionDepth = 0;
    d->finalizeStatements();
    d->writes.clear();
    d->markColumns.clear();
    sqlite3_close_v2(d->db);
    d->db = nullptr;
    ++d->generation;
    d->tables.clear();
}

bool Connection::isOpen() const { return d->db != nullptr; }
QString Connection::databasePath() const { return d->path; }
bool Connection::inTransaction() const { return d->transactionDepth > 0; }

namespace {

// The statement's `?` marks and the values given for them must agree.
void bindAll(Statement& st, const QVariantList& values)
{
    const int marks = sqlite3_bind_parameter_count(st.get());
    if (marks != values.size())
        throw Error(QStringLiteral("The statement has %1 value mark%2 (\"?\"), but %3 value%4 given.")
                        .arg(marks)
                        .arg(marks == 1 ? QString() : QStringLiteral("s"))
                        .arg(values.size())
                        .arg(values.size() == 1 ? QStringLiteral(" was") : QStringLiteral("s were")));
    for (int i = 0; i < values.size(); ++i) st.bind(i + 1, values[i]);
}

} // namespace

const std::optional<detail::Writes>& ConnectionData::writesOf(const QString& sql)
{
    auto known = writes.find(sql);
    if (known == writes.end()) {
        if (writes.size() >= kCachedStatements) writes.clear();
        known = writes.insert(sql, detail::writtenValues(detail::tokenize(sql)));
    }
    return *known;
}

QString ConnectionData::convertWrittenTexts(const QString& sql)
{
    // Only statements that write a quoted text into a column need a look.
    if (!sql.contains(QLatin1Char('\''))) return sql;
    const std::optional<detail::Writes>& written = writesOf(sql);
    if (!written || written->values.empty()) return sql;
    const std::shared_ptr<TableInfo> table = tableInfo(written->table);
    if (!table) return sql;
    std::vector<detail::Token> tokens;
    for (const detail::WrittenValue& value : written->values) {
        const int column = table->find(value.column);
        if (value.parameter != 0 || column < 0) continue;
        const TableColumn& target = table->columns[column];
        // Date/time and Yes/No columns hold one form of their own.
        if (target.kind != ColumnKind::DateTime && target.kind != ColumnKind::YesNo) continue;
        if (tokens.empty()) tokens = detail::tokenize(sql);
        const QVariant stored = convertForColumn(target, detail::textOf(tokens[value.token]));
        tokens[value.token].text = stored.isNull() ? QStringLiteral("NULL") : quoteText(stored.toString());
    }
    if (tokens.empty()) return sql;
    QString out;
    for (const detail::Token& t : tokens) out += t.text;
    return out;
}

QVariantList ConnectionData::convertWritten(const QString& sql, QVariantList values)
{
    if (values.isEmpty()) return values;
    checkTables();
    // The column that each mark writes into, found once per statement text.
    auto known = markColumns.find(sql);
    if (known == markColumns.end()) {
        MarkColumns found;
        if (const std::optional<detail::Writes>& written = writesOf(sql)) {
            found.table = tableInfo(written->table);
            for (const detail::WrittenValue& value : written->values) {
                const int column = found.table ? found.table->find(value.column) : -1;
                if (value.parameter > 0 && column >= 0) found.marks.emplace_back(value.parameter - 1, column);
            }
        }
        if (markColumns.size() >= kCachedStatements) markColumns.clear();
        known = markColumns.insert(sql, found);
    }
    for (const auto& [mark, column] : known->marks) {
        if (mark >= values.size()) continue;
        const TableColumn& target = known->table->columns[column];
        QVariant& v = values[mark];
        // Text into a text column is written as it is.
        if (target.kind == ColumnKind::Text && v.typeId() == QMetaType::QString) continue;
        v = convertForColumn(target, v);
    }
    return values;
}

Recordset Connection::openRecordset(const JetSql& sql)
{
    if (!d->db) throw Error(QStringLiteral("The connection is not open."));
    return open(translateJet(sql.text()), {});
}

Recordset Connection::query(const QString& sql, const QVariantList& values)
{
    if (!d->db) throw Error(QStringLiteral("The connection is not open."));
    return open(sql, d->convertWritten(sql, values));
}

Recordset Connection::open(const QString& sqliteSql, const QVariantList& values)
{
    auto rs = std::make_shared<RecordsetData>();
    rs->conn = d;
    rs->generation = d->generation;
    rs->values = values;

    // The rows can be changed when every row of the result is one row of one
    // table: the statement's form says so (read outside quoted values), and
    // the prepared statement says that every column of that table, and no
    // other, comes in its order.
    const std::vector<detail::Token> tokens = detail::tokenize(sqliteSql);
    d->refreshSchema();
    if (const std::optional<std::pair<int, int>> list = detail::rowPerTableRow(tokens)) {
        Statement st(*d, sqliteSql, Statement::Fresh);
        const int n = sqlite3_column_count(st.get());
        const char* table = n > 0 ? sqlite3_column_table_name(st.get(), 0) : nullptr;
        std::shared_ptr<TableInfo> info = table ? d->tableInfo(detail::utf8Text(table)) : nullptr;
        bool whole = info && n == int(info->columns.size());
        for (int i = 0; whole && i < n; ++i) {
            const char* columnTable = sqlite3_column_table_name(st.get(), i);
            const char* origin = sqlite3_column_origin_name(st.get(), i);
            whole = columnTable && origin && qstrcmp(columnTable, table) == 0
                    && qstrcmp(sqlite3_column_database_name(st.get(), i), "main") == 0
                    && info->columns[i].name == detail::utf8Text(origin);
        }
        if (whole) {
            rs->table = info;
            QStringList columns{QStringLiteral("rowid")};
            for (size_t i = 0; i < info->columns.size(); ++i) {
                const TableColumn& c = info->columns[i];
                const QString q = quoteIdentifier(c.name);
                columns << (c.kind == ColumnKind::Blob ? QStringLiteral("length(%1) AS %1").arg(q) : q);
                rs->byName.insert(c.name.toLower(), int(i));
                rs->columns.push_back({c.name, c.kind, int(i)});
            }
            QString read;
            for (int i = 0; i < int(tokens.size()); ++i) {
                if (i == list->first) read += columns.join(QStringLiteral(", "));
                if (i < list->first || i >= list->second) read += tokens[i].text;
            }
            rs->readSql = read;
        }
    }
    if (rs->table) {
        Statement check(*d, rs->readSql); // refuses a bad WHERE now, as the caller expects
        bindAll(check, values);
    } else {
        Statement st(*d, sqliteSql, Statement::Fresh);
        bindAll(st, values);
        if (sqlite3_column_count(st.get()) == 0)
            throw Error(QStringLiteral("The statement does not return rows."));
        const int n = sqlite3_column_count(st.get());
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = detail::utf8Text(sqlite3_column_name(st.get(), i));
            const char* origin = sqlite3_column_origin_name(st.get(), i);
            c.kind = origin ? kindOfDeclaredType(sqlite3_column_decltype(st.get(), i)) : ColumnKind::Text;
            if (c.kind == ColumnKind::Blob) c.kind = ColumnKind::Text; // read whole with the row
            if (!origin) c.tableColumn = -2; // an expression: dates are recognised by their form
            if (!rs->byName.contains(c.name.toLower())) rs->byName.insert(c.name.toLower(), i);
            rs->columns.push_back(c);
        }
        rs->readSql = sqliteSql;
    }
    return Recordset(rs);
}

qint64 Connection::countRows(const JetSql& sql)
{
    if (!d->db) throw Error(QStringLiteral("The connection is not open."));
    QString counted = translateJet(sql.text()).trimmed();
    while (counted.endsWith(QLatin1Char(';'))) counted.chop(1);
    Statement st(*d, QStringLiteral("SELECT count(*) FROM (%1)").arg(counted));
    st.step();
    return sqlite3_column_int64(st.get(), 0);
}

Recordset Connection::execute(const JetSql& sql, qint64* rowsAffected)
{
    if (!d->db) throw Error(QStringLiteral("The connection is not open."));
    const QString translated = d->convertWrittenTexts(translateJet(sql.text()));
    {
        Statement st(*d, translated);
        if (sqlite3_column_count(st.get()) == 0) {
            while (st.step()) {
            }
            if (rowsAffected) *rowsAffected = sqlite3_changes64(d->db);
            return Recordset();
        }
    }
    return open(translated, {});
}

qint64 Connection::run(const QString& sql, const QVariantList& values)
{
    if (!d->db) throw Error(QStringLiteral("The connection is not open."));
    const QVariantList converted = d->convertWritten(sql, values);
    Statement st(*d, d->convertWrittenTexts(sql));
    bindAll(st, converted);
    while (st.step()) {
    }
    return sqlite3_changes64(d->db);
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& connection, For purpose) : Transaction(connection.d, purpose) {}

Transaction::Transaction(std::shared_ptr<ConnectionData> connection, For purpose) : d(std::move(connection))
{
    if (!d->db) throw Error(QStringLiteral("The connection is not open."));
    m_depth = d->transactionDepth;
    if (m_depth > 0)
        d->exec(savepoint("SAVEPOINT").constData());
    else
        d->exec(purpose == For::Reading ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE");
    ++d->transactionDepth;
    m_generation = d->generation;
}

QByteArray Transaction::savepoint(const char* command) const
{
    return QByteArray(command) + " corvane_scope_" + QByteArray::number(m_depth);
}

Transaction::~Transaction()
{
    // Closing the connection has ended the transaction already.
    if (m_done || d->generation != m_generation) return;
    --d->transactionDepth;
    if (!d->db) return;
    // A destructor cannot tell its caller: a rollback that fails is logged.
    if (m_depth == 0) {
        d->execOrLog("ROLLBACK");
    } else if (d->execOrLog(savepoint("ROLLBACK TO").constData())) {
        d->execOrLog(savepoint("RELEASE").constData());
    }
}

void Transaction::commit()
{
    if (m_done) return;
    if (d->generation != m_generation)
        throw Error(QStringLiteral("The transaction cannot be committed: its connection has been closed."));
    d->exec(m_depth == 0 ? "COMMIT" : savepoint("RELEASE").constData());
    m_done = true;
    --d->transactionDepth;
}

void setBusyTimeout(int milliseconds) { s_busyTimeout = milliseconds; }

// ---------------------------------------------------------------- createDatabase

bool createDatabase(const QString& databasePath, const QString& schemaScript)
{
    if (QFileInfo::exists(databasePath)) return false;
    // The database is made under a name of its own beside the target and
    // then renamed, so that a half-made file never bears the target's name.
    QString temporary;
    {
        QTemporaryFile file(databasePath + QStringLiteral(".XXXXXX.new"));
        file.setAutoRemove(false);
        if (!file.open())
            throw Error(QStringLiteral("The database \"%1\" could not be created: %2")
                            .arg(nativePath(databasePath), file.errorString()));
        temporary = file.fileName();
    }
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString why;
    if (rc == SQLITE_OK) {
        // One transaction: the file is written (and synced) once, not once
        // per statement of the script.
        char* message = nullptr;
        const QByteArray script = "BEGIN;\n" + schemaScript.toUtf8() + "\n;COMMIT;";
        rc = sqlite3_exec(handle, script.constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) why = detail::utf8Text(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
    } else {
        why = detail::utf8Text(sqlite3_errstr(rc));
    }
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) {
        QFile::remove(temporary);
        throw Error(QStringLiteral("The database \"%1\" could not be created: %2").arg(nativePath(databasePath), why));
    }
    // rename() never replaces an existing file.
    if (!QFile::rename(temporary, databasePath)) {
        QFile::remove(temporary);
        if (QFileInfo::exists(databasePath)) return false;
        throw Error(QStringLiteral("The database \"%1\" could not be created.").arg(nativePath(databasePath)));
    }
    return true;
}

qint64 Connection::lastInsertedKey() const
{
    if (!d->db) throw Error(QStringLiteral("The connection is not open."));
    return sqlite3_last_insert_rowid(d->db);
}

} // namespace db

#include "db/Recordset.h"

#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Internal.h"
#include "db/Sql.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QStringList>

namespace db {

namespace {

constexpr qint64 kChunk = 1 << 20;

QVariant readValue(sqlite3_stmt* st, int i, const Column& column)
{
    const int type = sqlite3_column_type(st, i);
    if (type == SQLITE_NULL) return QVariant();
    if (column.kind == ColumnKind::Blob) return QVariant(qint64(sqlite3_column_int64(st, i))); // its size
    switch (type) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        if (column.kind == ColumnKind::YesNo) return QVariant(v != 0);
        return QVariant(v);
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, i);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, i)));
    }
    default: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                               sqlite3_column_bytes(st, i));
        if (column.kind == ColumnKind::DateTime || column.tableColumn == -2) {
            if (auto dt = parseCanonicalDateTime(text)) return QVariant(*dt);
        }
        return QVariant(text);
    }
    }
}

[[noreturn]] void noCurrentRecord()
{
    throw Error(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                               "Requested operation requires a current record."));
}

// A value converted for the column it is written into.
QVariant convertForColumn(const TableColumn& column, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    switch (column.kind) {
    case ColumnKind::DateTime: {
        if (value.typeId() == QMetaType::QDateTime) return canonicalDateTime(value.toDateTime());
        if (value.typeId() == QMetaType::QDate) return canonicalDateTime(QDateTime(value.toDate(), QTime(0, 0)));
        if (value.typeId() == QMetaType::QTime) return canonicalDateTime(QDateTime(timeOnlyDate(), value.toTime()));
        const QString t = value.toString();
        if (t.trimmed().isEmpty()) return QVariant();
        if (auto dt = parseDateTimeText(t)) return canonicalDateTime(*dt);
        throw InputError(QStringLiteral("\"%1\" is not a date or a time (%2).").arg(t, column.name));
    }
    case ColumnKind::YesNo: {
        if (isText) {
            const QString t = text.trimmed().toLower();
            if (t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1"))
                return 1;
            if (t == QLatin1String("no") || t == QLatin1String("false") || t == QLatin1String("0") || t.isEmpty())
                return 0;
            throw InputError(QStringLiteral("\"%1\" is not Yes or No (%2).").arg(text, column.name));
        }
        return value.toDouble() != 0 ? 1 : 0;
    }
    case ColumnKind::Number: {
        if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1 : 0;
        if (!isText) return value;
        const QString t = text.trimmed();
        if (t.isEmpty()) return QVariant();
        bool ok = false;
        const qint64 whole = t.toLongLong(&ok);
        if (ok) return whole;
        const double real = QLocale::c().toDouble(t, &ok);
        if (ok) return real;
        throw InputError(QStringLiteral("\"%1\" is not a number (%2).").arg(text, column.name));
    }
    case ColumnKind::Blob:
        if (value.typeId() == QMetaType::QByteArray) return value;
        return value.toString().toUtf8();
    case ColumnKind::Text:
        if (value.typeId() == QMetaType::QByteArray) return value;
        return value.toString();
    }
    return value;
}

} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(const Recordset&) = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset::Recordset(std::shared_ptr<RecordsetData> data) : d(std::move(data)) {}

// ---------------------------------------------------------------- state

namespace {

RecordsetData& openData(const std::shared_ptr<RecordsetData>& d)
{
    if (!d || d->closed || !d->conn || !d->conn->db || d->conn->generation != d->generation)
        throw Error(QStringLiteral("Operation is not allowed when the object is closed."));
    return *d;
}

void materialize(RecordsetData& d)
{
    if (d.materialized) return;
    std::vector<Row> added = std::move(d.rows);
    const qint64 currentRowid = (d.pos >= 0 && d.pos < qint64(added.size())) ? added[d.pos].rowid : -1;
    d.rows.clear();
    {
        Statement st(*d.conn, d.readSql);
        const int offset = d.table ? 1 : 0;
        const int n = int(d.columns.size());
        while (st.step()) {
            Row row;
            if (d.table) row.rowid = sqlite3_column_int64(st.get(), 0);
            row.values.reserve(n);
            for (int i = 0; i < n; ++i) row.values.push_back(readValue(st.get(), i + offset, d.columns[i]));
            d.rows.push_back(std::move(row));
        }
    }
    for (Row& row : added) {
        bool present = false;
        for (const Row& r : d.rows) {
            if (r.rowid == row.rowid) { present = true; break; }
        }
        if (!present) d.rows.push_back(std::move(row));
    }
    d.pos = 0;
    if (currentRowid >= 0) {
        for (size_t i = 0; i < d.rows.size(); ++i)
            if (d.rows[i].rowid == currentRowid) d.pos = qint64(i);
    }
    d.materialized = true;
    d.count = -1;
}

// The current row: an added row before the others are read, otherwise a row
// of the snapshot.
Row& currentRow(RecordsetData& d)
{
    if (!d.materialized && d.rows.empty()) materialize(d);
    if (d.pos < 0 || d.pos >= qint64(d.rows.size()) || d.rows[d.pos].deleted) noCurrentRecord();
    return d.rows[d.pos];
}

int columnIndex(const RecordsetData& d, const QString& name)
{
    const int i = d.byName.value(name.toLower(), -1);
    if (i < 0)
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                   "or ordinal: \"%1\".").arg(name));
    return i;
}

const TableInfo& writableTable(const RecordsetData& d)
{
    if (!d.table) throw Error(QStringLiteral("This recordset cannot change rows: it does not select one whole table."));
    return *d.table;
}

Row readBack(RecordsetData& d, qint64 rowid)
{
    QStringList list;
    for (const TableColumn& c : d.table->columns) {
        const QString q = quoteIdentifier(c.name);
        list << (c.kind == ColumnKind::Blob ? QStringLiteral("length(%1)").arg(q) : q);
    }
    Statement st(*d.conn, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                              .arg(list.join(QStringLiteral(", ")), quoteIdentifier(d.table->name)));
    st.bind(1, rowid);
    if (!st.step()) throw Error(QStringLiteral("The row just written could not be read back."));
    Row row;
    row.rowid = rowid;
    for (size_t i = 0; i < d.columns.size(); ++i) row.values.push_back(readValue(st.get(), int(i), d.columns[i]));
    return row;
}

// A handle on one stored long binary value.
class Blob {
public:
    Blob(RecordsetData& d, int tableColumn, qint64 rowid, bool write) : m_conn(*d.conn)
    {
        const QByteArray table = d.table->name.toUtf8();
        const QByteArray column = d.table->columns[tableColumn].name.toUtf8();
        if (sqlite3_blob_open(m_conn.db, "main", table.constData(), column.constData(), rowid, write ? 1 : 0,
                              &m_blob) != SQLITE_OK) {
            if (m_blob) sqlite3_blob_close(m_blob);
            m_blob = nullptr;
            m_conn.fail();
        }
    }
    ~Blob()
    {
        if (m_blob) sqlite3_blob_close(m_blob);
    }
    qint64 size() const { return sqlite3_blob_bytes(m_blob); }
    void read(char* buffer, int length, qint64 offset)
    {
        m_conn.check(sqlite3_blob_read(m_blob, buffer, length, int(offset)));
    }
    void write(const char* buffer, int length, qint64 offset)
    {
        m_conn.check(sqlite3_blob_write(m_blob, buffer, length, int(offset)));
    }

private:
    ConnectionData& m_conn;
    sqlite3_blob* m_blob = nullptr;
};

void streamFileInto(RecordsetData& d, int tableColumn, qint64 rowid, const QString& path, qint64 expected)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    Blob blob(d, tableColumn, rowid, true);
    QByteArray buffer(int(std::min(kChunk, std::max<qint64>(expected, 1))), Qt::Uninitialized);
    qint64 done = 0;
    while (done < expected) {
        const qint64 want = std::min<qint64>(buffer.size(), expected - done);
        const qint64 got = file.read(buffer.data(), want);
        if (got <= 0)
            throw Error(QStringLiteral("The file \"%1\" could not be read to its end: %2").arg(path, file.errorString()));
        blob.write(buffer.constData(), int(got), done);
        done += got;
    }
    char extra;
    if (file.read(&extra, 1) > 0)
        throw Error(QStringLiteral("The file \"%1\" changed while it was being stored.").arg(path));
}

} // namespace

bool Recordset::isOpen() const
{
    return d && !d->closed && d->conn && d->conn->db && d->conn->generation == d->generation;
}

void Recordset::close()
{
    openData(d).closed = true;
    d->rows.clear();
    d->rows.shrink_to_fit();
}

bool Recordset::eof() const
{
    RecordsetData& r = openData(d);
    materialize(r);
    return r.pos >= qint64(r.rows.size());
}

bool Recordset::bof() const
{
    RecordsetData& r = openData(d);
    materialize(r);
    return r.pos < 0 || r.rows.empty();
}

void Recordset::moveFirst()
{
    RecordsetData& r = openData(d);
    materialize(r);
    r.pos = 0;
}

void Recordset::moveNext()
{
    RecordsetData& r = openData(d);
    materialize(r);
    if (r.pos >= qint64(r.rows.size())) noCurrentRecord();
    ++r.pos;
}

void Recordset::movePrevious()
{
    RecordsetData& r = openData(d);
    materialize(r);
    if (r.pos < 0) noCurrentRecord();
    --r.pos;
}

void Recordset::moveLast()
{
    RecordsetData& r = openData(d);
    materialize(r);
    r.pos = r.rows.empty() ? 0 : qint64(r.rows.size()) - 1;
}

qint64 Recordset::recordCount() const
{
    RecordsetData& r = openData(d);
    if (r.materialized) {
        qint64 n = 0;
        for (const Row& row : r.rows) n += row.deleted ? 0 : 1;
        return n;
    }
    if (r.count < 0) {
        Statement st(*r.conn, r.countSql);
        st.step();
        r.count = sqlite3_column_int64(st.get(), 0);
    }
    return r.count;
}

int Recordset::fieldCount() const { return int(openData(d).columns.size()); }

QString Recordset::fieldName(int index) const
{
    const RecordsetData& r = openData(d);
    if (index < 0 || index >= int(r.columns.size())) throw Error(QStringLiteral("No field at position %1.").arg(index));
    return r.columns[index].name;
}

bool Recordset::hasField(const QString& name) const { return openData(d).byName.contains(name.toLower()); }

QVariant Recordset::value(const QString& name) const
{
    return value(columnIndex(openData(d), name));
}

QVariant Recordset::value(int i) const
{
    RecordsetData& r = openData(d);
    if (i < 0 || i >= int(r.columns.size())) throw Error(QStringLiteral("No field at position %1.").arg(i));
    const Column& column = r.columns[i];
    if (r.mode == RecordsetData::Mode::Adding) {
        auto p = r.pending.find(column.tableColumn);
        return p == r.pending.end() ? QVariant() : p->second;
    }
    Row& row = currentRow(r);
    if (column.kind == ColumnKind::Blob) {
        if (row.values[i].isNull()) return QVariant();
        return getChunk(column.name, 0, row.values[i].toLongLong());
    }
    return row.values[i];
}

bool Recordset::isNull(const QString& name) const
{
    const QVariant v = value(name);
    return !v.isValid() || v.isNull();
}

QString Recordset::text(const QString& name) const
{
    const QVariant v = value(name);
    if (!v.isValid() || v.isNull()) return QString();
    return displayText(v);
}

// ---------------------------------------------------------------- changes

void Recordset::addNew()
{
    RecordsetData& r = openData(d);
    writableTable(r);
    if (r.mode != RecordsetData::Mode::None) update();
    r.mode = RecordsetData::Mode::Adding;
    r.pending.clear();
    r.pendingFiles.clear();
}

void Recordset::setValue(const QString& name, const QVariant& value)
{
    RecordsetData& r = openData(d);
    const TableInfo& table = writableTable(r);
    const int col = r.columns[columnIndex(r, name)].tableColumn;
    if (r.mode == RecordsetData::Mode::None) {
        currentRow(r);
        r.mode = RecordsetData::Mode::Editing;
    }
    r.pending[col] = convertForColumn(table.columns[col], value);
    r.pendingFiles.erase(col);
}

void Recordset::setBlobFromFile(const QString& name, const QString& filePath)
{
    RecordsetData& r = openData(d);
    writableTable(r);
    const int col = r.columns[columnIndex(r, name)].tableColumn;
    if (r.table->columns[col].kind != ColumnKind::Blob)
        throw Error(QStringLiteral("The column \"%1\" does not hold files.").arg(name));
    if (r.mode == RecordsetData::Mode::None) {
        currentRow(r);
        r.mode = RecordsetData::Mode::Editing;
    }
    r.pending.erase(col);
    r.pendingFiles[col] = filePath;
}

void Recordset::appendChunk(const QString& name, const QByteArray& bytes)
{
    RecordsetData& r = openData(d);
    writableTable(r);
    const int col = r.columns[columnIndex(r, name)].tableColumn;
    if (r.mode == RecordsetData::Mode::None) {
        currentRow(r);
        r.mode = RecordsetData::Mode::Editing;
    }
    r.pendingFiles.erase(col);
    auto p = r.pending.find(col);
    if (p == r.pending.end() || p->second.typeId() != QMetaType::QByteArray) {
        r.pending[col] = bytes;
    } else {
        QByteArray joined = p->second.toByteArray();
        joined.append(bytes);
        p->second = joined;
    }
}

void Recordset::update()
{
    RecordsetData& r = openData(d);
    if (r.mode == RecordsetData::Mode::None) return;
    const TableInfo& table = writableTable(r);

    // Files to stream in: their sizes reserve the space first.
    std::map<int, qint64> fileSizes;
    for (const auto& [col, path] : r.pendingFiles) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString()));
        if (file.size() > 1000000000)
            throw Error(QStringLiteral("The file \"%1\" is too large to be stored (the limit is 1,000,000,000 bytes).").arg(path));
        fileSizes[col] = file.size();
    }

    QStringList names;
    std::vector<std::pair<int, QVariant>> values;
    for (const auto& [col, v] : r.pending) values.emplace_back(col, v);
    std::vector<int> files;
    for (const auto& [col, size] : fileSizes) files.push_back(col);

    ConnectionData& conn = *r.conn;
    // One transaction for the row and its streamed files.
    const bool own = conn.transactionDepth == 0;
    if (own) conn.exec("BEGIN IMMEDIATE");
    ++conn.transactionDepth;
    try {
        qint64 rowid;
        if (r.mode == RecordsetData::Mode::Adding) {
            QStringList cols, marks;
            for (const auto& [col, v] : values) {
                cols << quoteIdentifier(table.columns[col].name);
                marks << QStringLiteral("?");
            }
            for (int col : files) {
                cols << quoteIdentifier(table.columns[col].name);
                marks << QStringLiteral("zeroblob(?)");
            }
            const QString sql = cols.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table.name))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(table.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            Statement st(conn, sql);
            int i = 1;
            for (const auto& [col, v] : values) st.bind(i++, v);
            for (int col : files) st.bind(i++, fileSizes[col]);
            st.step();
            rowid = sqlite3_last_insert_rowid(conn.db);
        } else {
            rowid = currentRow(r).rowid;
            QStringList sets;
            for (const auto& [col, v] : values) sets << quoteIdentifier(table.columns[col].name) + QStringLiteral(" = ?");
            for (int col : files) sets << quoteIdentifier(table.columns[col].name) + QStringLiteral(" = zeroblob(?)");
            Statement st(conn, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                   .arg(quoteIdentifier(table.name), sets.join(QStringLiteral(", "))));
            int i = 1;
            for (const auto& [col, v] : values) st.bind(i++, v);
            for (int col : files) st.bind(i++, fileSizes[col]);
            st.bind(i, rowid);
            st.step();
            if (sqlite3_changes64(conn.db) == 0)
                throw Error(QStringLiteral("The row could not be found for updating: it has been deleted meanwhile."));
        }
        for (int col : files) streamFileInto(r, col, rowid, r.pendingFiles[col], fileSizes[col]);
        if (own) conn.exec("COMMIT");
        --conn.transactionDepth;

        Row row = readBack(r, rowid);
        if (r.mode == RecordsetData::Mode::Adding) {
            r.rows.push_back(std::move(row));
            r.pos = qint64(r.rows.size()) - 1;
            r.count = -1;
        } else {
            r.rows[r.pos] = std::move(row);
        }
    } catch (...) {
        --conn.transactionDepth;
        if (own && conn.db) sqlite3_exec(conn.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    r.mode = RecordsetData::Mode::None;
    r.pending.clear();
    r.pendingFiles.clear();
}

void Recordset::updateBatch() { update(); }

void Recordset::cancelUpdate()
{
    RecordsetData& r = openData(d);
    r.mode = RecordsetData::Mode::None;
    r.pending.clear();
    r.pendingFiles.clear();
}

void Recordset::deleteCurrent()
{
    RecordsetData& r = openData(d);
    const TableInfo& table = writableTable(r);
    Row& row = currentRow(r);
    Statement st(*r.conn, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(table.name)));
    st.bind(1, row.rowid);
    st.step();
    row.deleted = true;
    r.count = -1;
}

// ---------------------------------------------------------------- long binary values

qint64 Recordset::actualSize(const QString& name) const
{
    RecordsetData& r = openData(d);
    const int i = columnIndex(r, name);
    const Row& row = currentRow(r);
    const QVariant& v = row.values[i];
    if (v.isNull()) return 0;
    if (r.columns[i].kind == ColumnKind::Blob) return v.toLongLong();
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : v.toString().toUtf8().size();
}

QByteArray Recordset::getChunk(const QString& name, qint64 offset, qint64 length) const
{
    RecordsetData& r = openData(d);
    const int i = columnIndex(r, name);
    const Row& row = currentRow(r);
    const QVariant& v = row.values[i];
    if (v.isNull() || length <= 0 || offset < 0) return QByteArray();
    if (r.columns[i].kind != ColumnKind::Blob) return v.toByteArray().mid(offset, length);
    Blob blob(r, r.columns[i].tableColumn, row.rowid, false);
    const qint64 size = blob.size();
    if (offset >= size) return QByteArray();
    const qint64 n = std::min(length, size - offset);
    QByteArray out(n, Qt::Uninitialized);
    blob.read(out.data(), int(n), offset);
    return out;
}

void Recordset::copyBlobTo(const QString& name, QIODevice& out) const
{
    RecordsetData& r = openData(d);
    const int i = columnIndex(r, name);
    const Row& row = currentRow(r);
    const QVariant& v = row.values[i];
    if (v.isNull()) return;
    auto put = [&](const char* data, qint64 n) {
        if (out.write(data, n) != n) throw Error(QStringLiteral("The file could not be written: %1").arg(out.errorString()));
    };
    if (r.columns[i].kind != ColumnKind::Blob) {
        const QByteArray bytes = v.toByteArray();
        put(bytes.constData(), bytes.size());
        return;
    }
    Blob blob(r, r.columns[i].tableColumn, row.rowid, false);
    const qint64 size = blob.size();
    QByteArray buffer(int(std::min(kChunk, std::max<qint64>(size, 1))), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const qint64 n = std::min<qint64>(buffer.size(), size - done);
        blob.read(buffer.data(), int(n), done);
        put(buffer.constData(), n);
        done += n;
    }
}

} // namespace db

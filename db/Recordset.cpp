/*
 * Keeps a snapshot of query rows, either read from SQLite or built in memory, and lets callers
 * walk, change, add and delete them. Every call first checks through openData that the recordset
 * is open, then works on the RecordsetData that all copies share. materialize reads the rows
 * lazily into rows, where pos is the current index: -1 is before the first row and rows.size() is
 * the end. Changes collect in pending and pendingFiles, keyed by table column and tagged by mode,
 * until update writes them in one write transaction. Long binary values are first written as
 * zero-filled placeholders and then filled in place, and the stored row is read back into the
 * snapshot. In a database recordset a long binary field holds only its size, and Blob reads the
 * bytes on demand.
 */
#include "db/Recordset.h"

#include "db/Connection.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Internal.h"
#include "db/Sql.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <optional>

namespace db {

namespace {

// Piece size for reading and writing long binary values: 1 << 20 is 1,048,576 bytes, so a 2.5 MiB
// value moves in three pieces.
constexpr qint64 kChunk = 1 << 20;

// Converts one result column to the recordset's value types, guided by the column's kind rather
// than only by SQLite's storage class.
QVariant readValue(sqlite3_stmt* st, int i, const Column& column)
{
    const int type = sqlite3_column_type(st, i);
    if (type == SQLITE_NULL) return QVariant();
    // A long binary column is selected as its length, as readRow does with length(), so the row
    // keeps the size here and not the bytes.
    if (column.kind == ColumnKind::Blob) return QVariant(qint64(sqlite3_column_int64(st, i))); // its size
    switch (type) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        // Yes/No columns store whole numbers, so any nonzero value such as 1 or -1 reads as true.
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
        const QString text = detail::utf8Text(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                              sqlite3_column_bytes(st, i));
        // Only text that parses as the canonical stored form becomes a QDateTime; any other text
        // in such a column is returned unchanged.
        if (column.kind == ColumnKind::DateTime || column.tableColumn == -2) {
            if (auto dt = parseCanonicalDateTime(text)) return QVariant(*dt);
        }
        return QVariant(text);
    }
    }
}

// Thrown whenever there is no current row: before the first row, at the end, or on a row deleted
// through this recordset.
[[noreturn]] void noCurrentRecord()
{
    throw Error(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                               "Requested operation requires a current record."));
}

} // namespace

// A bare date is stored at midnight, and a bare time is stored on the date that timeOnlyDate()
// gives, so every date/time column holds one canonical text form.
QString storedDateTime(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate) return canonicalDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    if (value.typeId() == QMetaType::QTime) return canonicalDateTime(QDateTime(timeOnlyDate(), value.toTime()));
    return canonicalDateTime(value.toDateTime());
}

// Turns a caller's value into the form that is stored in a column, so bad input is refused at
// setValue() rather than during the write. Invalid and null values always become null.
QVariant convertForColumn(const TableColumn& column, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    switch (column.kind) {
    case ColumnKind::DateTime: {
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate
            || value.typeId() == QMetaType::QTime)
            return storedDateTime(value);
        const QString t = value.toString();
        // Blank text clears a date/time, while any other text that parseDateTimeText rejects
        // throws InputError.
        if (t.trimmed().isEmpty()) return QVariant();
        if (auto dt = parseDateTimeText(t)) return canonicalDateTime(*dt);
        throw InputError(QStringLiteral("\"%1\" is not a date or a time (%2).").arg(t, column.name));
    }
    case ColumnKind::YesNo: {
        if (isText) {
            // Text is matched after trimming and lowering, so " YES " gives 1, "" gives 0, and "2"
            // throws. A non-text value such as 2.0 gives 1.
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
        // True is 1 in every column, as Yes is: the one form that both the
        // comparisons with Yes and those with 1 find.
        if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
        // Values that are already numbers, such as qint64 or double, are stored as they are.
        if (!isText) return value;
        const QString t = text.trimmed();
        if (t.isEmpty()) return QVariant();
        bool ok = false;
        // A whole number is tried first, so "42" is stored as the integer 42. "3.5" fails that
        // test and becomes 3.5 through the C locale, which means "3,5" throws.
        const qint64 whole = t.toLongLong(&ok);
        if (ok) return whole;
        const double real = QLocale::c().toDouble(t, &ok);
        if (ok) return real;
        throw InputError(QStringLiteral("\"%1\" is not a number (%2).").arg(text, column.name));
    }
    case ColumnKind::Blob:
        if (value.typeId() == QMetaType::QByteArray) return value;
        // A long binary column always receives bytes, so text is stored as its UTF-8 encoding, and
        // update() streams every such non-null value.
        return value.toString().toUtf8();
    case ColumnKind::Text:
        if (value.typeId() == QMetaType::QByteArray) return value;
        return value.toString();
    }
    return value;
}

// A default recordset has no data, so isOpenData is false and every call except isOpen() throws
// "closed".
Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(const Recordset&) = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset::Recordset(std::shared_ptr<RecordsetData> data) : d(std::move(data)) {}

// ---------------------------------------------------------------- state

namespace {

bool isOpenData(const std::shared_ptr<RecordsetData>& d)
{
    // A database recordset counts as closed once its connection has no database handle, or once
    // the connection's generation no longer equals the generation recorded for the recordset.
    return d && !d->closed && (d->inMemory || (d->conn && d->conn->db && d->conn->generation == d->generation));
}

RecordsetData& openData(const std::shared_ptr<RecordsetData>& d)
{
    if (!isOpenData(d)) throw Error(QStringLiteral("Operation is not allowed when the object is closed."));
    return *d;
}

// A long binary column whose values stay in the database until asked for.
bool storedApart(const RecordsetData& d, const Column& column)
{
    // In-memory recordsets keep binary values in the row itself, because there is no database to
    // read them from later.
    return column.kind == ColumnKind::Blob && !d.inMemory;
}

// A value converted for a column, as reading it back from the database gives it.
QVariant asRead(ColumnKind kind, const QVariant& stored)
{
    // Makes an in-memory row look like one read back from the database: 1 becomes true in a Yes/No
    // field, and canonical date text becomes a QDateTime.
    if (!stored.isValid() || stored.isNull()) return QVariant();
    switch (kind) {
    case ColumnKind::DateTime:
        if (auto dt = parseCanonicalDateTime(stored.toString())) return QVariant(*dt);
        return stored;
    case ColumnKind::YesNo:
        return QVariant(stored.toLongLong() != 0);
    default:
        return stored;
    }
}

// Counter, Integer, Number and Currency all map to one number kind, since convertForColumn treats
// every kind of number alike.
ColumnKind kindOf(FieldType type)
{
    switch (type) {
    case FieldType::Text: return ColumnKind::Text;
    case FieldType::DateTime: return ColumnKind::DateTime;
    case FieldType::YesNo: return ColumnKind::YesNo;
    case FieldType::Binary: return ColumnKind::Blob;
    default: return ColumnKind::Number;
    }
}

// Runs the recordset's query once and fills rows with the result. Any rows added earlier are kept,
// but they are moved after the query's rows.
void materialize(RecordsetData& d)
{
    if (d.materialized) return;
    // Rows added through this recordset before its rows were read stay at its
    // end, in the order they were added, as in a snapshot taken at opening.
    std::vector<Row> added = std::move(d.rows);
    // For example, suppose rows 7 and 9 were added, pos is 1 (row 9), and the query returns rows
    // 3, 7, 9 and 12. Rows 7 and 9 are skipped as already held, so rows becomes 3, 12, 7, 9 and
    // pos becomes 3.
    const qint64 currentRowid = (d.pos >= 0 && d.pos < qint64(added.size())) ? added[d.pos].rowid : -1;
    QSet<qint64> addedIds;
    for (const Row& row : added) addedIds.insert(row.rowid);
    d.rows.clear();
    {
        const ReadingCache cache(d.conn->db);
        Statement st(*d.conn, d.readSql);
        for (int i = 0; i < d.values.size(); ++i) st.bind(i + 1, d.values[i]);
        // In a recordset over a table, the statement's first column is the rowid, so the fields
        // start at index 1.
        const int offset = d.table ? 1 : 0;
        const int n = int(d.columns.size());
        while (st.step()) {
            Row row;
            if (d.table) {
                row.rowid = sqlite3_column_int64(st.get(), 0);
                if (addedIds.contains(row.rowid)) continue;
            }
            row.values.reserve(n);
            for (int i = 0; i < n; ++i) row.values.push_back(readValue(st.get(), i + offset, d.columns[i]));
            d.rows.push_back(std::move(row));
        }
    }
    // Without an added current row, the recordset stands on the first row, which is the end when
    // the result is empty.
    d.pos = 0;
    for (Row& row : added) {
        if (row.rowid == currentRowid) d.pos = qint64(d.rows.size());
        d.rows.push_back(std::move(row));
    }
    d.materialized = true;
}

// The current row: an added row before the others are read, otherwise a row
// of the snapshot.
Row& currentRow(RecordsetData& d)
{
    // While only added rows are held, the current row is one of them and the query is not yet run.
    if (!d.materialized && d.rows.empty()) materialize(d);
    if (d.pos < 0 || d.pos >= qint64(d.rows.size()) || d.rows[d.pos].deleted) noCurrentRecord();
    return d.rows[d.pos];
}

int columnIndex(const RecordsetData& d, const QString& name)
{
    // Names are stored lowercased in byName, which makes lookups ignore case.
    const int i = d.byName.value(name.toLower(), -1);
    if (i < 0)
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                   "or ordinal: \"%1\".").arg(name));
    return i;
}

const TableInfo& writableTable(const RecordsetData& d)
{
    // Only a recordset with table set can write, and in-memory recordsets get an empty table for
    // this purpose.
    if (!d.table) throw Error(QStringLiteral("This recordset cannot change rows: it does not select one whole table."));
    return *d.table;
}

// The row as it is stored now, read as the recordset reads it; empty when
// there is no row with that id.
std::optional<Row> readRow(RecordsetData& d, qint64 rowid)
{
    // Selects the table's columns in order, with long binary columns as length(), and pairs the
    // i-th column with d.columns[i]. The result therefore compares directly with the snapshot's
    // rows.
    QStringList list;
    for (const TableColumn& c : d.table->columns) {
        const QString q = quoteIdentifier(c.name);
        list << (c.kind == ColumnKind::Blob ? QStringLiteral("length(%1)").arg(q) : q);
    }
    Statement st(*d.conn, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                              .arg(list.join(QStringLiteral(", ")), quoteIdentifier(d.table->name)));
    st.bind(1, rowid);
    if (!st.step()) return std::nullopt;
    Row row;
    row.rowid = rowid;
    for (size_t i = 0; i < d.columns.size(); ++i) row.values.push_back(readValue(st.get(), int(i), d.columns[i]));
    return row;
}

Row readBack(RecordsetData& d, qint64 rowid)
{
    std::optional<Row> row = readRow(d, rowid);
    // Throws even though the write itself succeeded. Inside update() the exception leaves the
    // transaction without its commit.
    if (!row) throw Error(QStringLiteral("The row just written could not be read back."));
    return std::move(*row);
}

// Before a row of the snapshot is changed or deleted: it must still be the
// row that was read. Where row ids can be handed out again, a row with the
// same id and other values is taken for a newer row.
void checkStillThere(RecordsetData& d, const Row& row, bool deleting)
{
    const std::optional<Row> stored = readRow(d, row.rowid);
    // With stable row ids, existence alone proves it is the same row. Otherwise every value must
    // also match, with long binary values compared by size only.
    const bool same = stored && (d.table->stableRowid || stored->values == row.values);
    if (same) return;
    const QString what = deleting ? QStringLiteral("deleted") : QStringLiteral("updated");
    if (d.table->stableRowid)
        throw Error(QStringLiteral("The row could not be %1: it has been deleted meanwhile.").arg(what));
    throw Error(QStringLiteral("The row could not be %1: it has been deleted or changed meanwhile.").arg(what));
}

// A handle on one stored long binary value.
class Blob {
public:
    // Opens a handle on one cell in the main schema. A failure frees any handle SQLite gave and is
    // handed to the connection's fail() together with the location.
    Blob(RecordsetData& d, int tableColumn, qint64 rowid, bool write)
        : m_conn(*d.conn), m_table(d.table), m_column(tableColumn), m_rowid(rowid), m_write(write)
    {
        const QByteArray table = d.table->name.toUtf8();
        const QByteArray column = d.table->columns[tableColumn].name.toUtf8();
        if (sqlite3_blob_open(m_conn.db, "main", table.constData(), column.constData(), rowid, write ? 1 : 0,
                              &m_blob) != SQLITE_OK) {
            if (m_blob) sqlite3_blob_close(m_blob);
            m_blob = nullptr;
            m_conn.fail(what());
        }
    }
    ~Blob()
    {
        if (m_blob) sqlite3_blob_close(m_blob);
    }
    // The length as stored now, which can differ from the size cached in the snapshot.
    qint64 size() const { return sqlite3_blob_bytes(m_blob); }
    void read(char* buffer, int length, qint64 offset)
    {
        // SQLite blob offsets are int. The offsets used here stay below kLargestStoredFile, which
        // is 999,000,000 and well under 2,147,483,647.
        if (const int rc = sqlite3_blob_read(m_blob, buffer, length, int(offset)); rc != SQLITE_OK) m_conn.fail(what());
    }
    void write(const char* buffer, int length, qint64 offset)
    {
        // A blob handle can only overwrite bytes and never resize the value, which is why the row
        // first gets a zero-filled value of the final size.
        if (const int rc = sqlite3_blob_write(m_blob, buffer, length, int(offset)); rc != SQLITE_OK) m_conn.fail(what());
    }

private:
    // What a failure is logged with: where the value is, never what it holds.
    QString what() const
    {
        return QStringLiteral("%1 the long binary value %2.%3 of row %4")
            .arg(m_write ? QStringLiteral("writing") : QStringLiteral("reading"), quoteIdentifier(m_table->name),
                 quoteIdentifier(m_table->columns[m_column].name))
            .arg(m_rowid);
    }

    ConnectionData& m_conn;
    // Kept alive so that what() can still name the table and column when a failure is reported.
    std::shared_ptr<TableInfo> m_table;
    int m_column;
    qint64 m_rowid;
    bool m_write;
    sqlite3_blob* m_blob = nullptr;
};

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// A long binary value that is written after its row: the row gets a zero-filled
// value of the right size, which is then filled in place, so that neither the
// statement nor the database makes a copy of the whole value.
struct BlobStream {
    int column = 0;
    qint64 size = 0;
    // Null for values that come from pending bytes.
    std::unique_ptr<QFile> file; // the bytes come from this file, open since it was checked ...
    QByteArray bytes;            // ... or from memory
};

void streamInto(RecordsetData& d, const BlobStream& stream, qint64 rowid)
{
    // zeroblob(0) already stored an empty value, so there is nothing to fill in.
    if (stream.size == 0) return;
    Blob blob(d, stream.column, rowid, true);
    if (!stream.file) {
        // Bytes in memory are written in 1 MiB pieces. A 2.5 MiB value goes in as 1,048,576,
        // 1,048,576 and 524,288 bytes.
        for (qint64 done = 0; done < stream.size; done += kChunk)
            blob.write(stream.bytes.constData() + done, int(std::min(kChunk, stream.size - done)), done);
        return;
    }
    QFile& file = *stream.file;
    QByteArray buffer(int(std::min(kChunk, stream.size)), Qt::Uninitialized);
    qint64 done = 0;
    while (done < stream.size) {
        const qint64 want = std::min<qint64>(buffer.size(), stream.size - done);
        const qint64 got = file.read(buffer.data(), want);
        // A short read means the file shrank after its size was taken. The exception stops the
        // write before its transaction commits.
        if (got <= 0)
            throw Error(QStringLiteral("The file \"%1\" could not be read to its end: %2")
                            .arg(native(file.fileName()), file.errorString()));
        blob.write(buffer.constData(), int(got), done);
        done += got;
    }
    // One more byte after the expected size means the file grew while it was being stored.
    char extra;
    if (file.read(&extra, 1) > 0)
        throw Error(QStringLiteral("The file \"%1\" changed while it was being stored.").arg(native(file.fileName())));
}

} // namespace

Recordset Recordset::inMemory()
{
    auto d = std::make_shared<RecordsetData>();
    d->inMemory = true;
    // Marked as already read, so materialize never runs a query. The empty TableInfo lets
    // writableTable accept changes.
    d->materialized = true;
    d->table = std::make_shared<TableInfo>();
    return Recordset(d);
}

void Recordset::appendField(const QString& name, FieldType type)
{
    RecordsetData& r = openData(d);
    // Fields can only be added while the layout can still change, which is before any row exists
    // and before an addNew().
    if (!r.inMemory) throw Error(QStringLiteral("Fields are appended only to a recordset of its own, on no database."));
    if (!r.rows.empty() || r.mode != RecordsetData::Mode::None)
        throw Error(QStringLiteral("Fields are appended before the first row is added."));
    if (r.byName.contains(name.toLower())) throw Error(QStringLiteral("The field \"%1\" is there already.").arg(name));
    // The table column and the field get the same index, so pending values keyed by table column
    // also index the row directly in updateInMemory.
    const int index = int(r.columns.size());
    r.table->columns.push_back({name, kindOf(type)});
    r.table->index.insert(name.toLower(), index);
    r.columns.push_back({name, kindOf(type), index});
    r.byName.insert(name.toLower(), index);
}

bool Recordset::isOpen() const { return isOpenData(d); }

void Recordset::close()
{
    // Copies share the data, so closing through any copy closes them all. Closing twice throws,
    // because openData refuses a closed recordset.
    openData(d).closed = true;
    d->rows.clear();
    // Also releases the vector's capacity, so a closed snapshot holds no memory.
    d->rows.shrink_to_fit();
}

bool Recordset::eof() const
{
    RecordsetData& r = openData(d);
    // Reading the rows first makes eof() reflect the whole result and not only the rows added so
    // far.
    materialize(r);
    return r.pos >= qint64(r.rows.size());
}

bool Recordset::bof() const
{
    RecordsetData& r = openData(d);
    materialize(r);
    // With rows present, only pos -1 counts as before the first row. The end position does not
    // count.
    return r.pos < 0 || r.rows.empty();
}

namespace {
// The nearest row from `from` on in direction `step` (+1 or -1) that has not
// been deleted; the end (or the position before the first row) when there
// is none.
qint64 liveRow(const RecordsetData& r, qint64 from, int step)
{
    // For example, with rows A, B (deleted) and C: starting at 1 going forward gives 2, going
    // backward gives 0, and starting at 3 gives n, which is 3.
    const qint64 n = qint64(r.rows.size());
    for (qint64 i = from; i >= 0 && i < n; i += step)
        if (!r.rows[i].deleted) return i;
    return step > 0 ? n : -1;
}
} // namespace

// Moving off a row that is being changed or added writes it first.
void Recordset::moveFirst()
{
    RecordsetData& r = openData(d);
    // Pending changes are written before the position changes, so a failing write leaves the
    // recordset on the row being edited.
    update();
    materialize(r);
    r.pos = liveRow(r, 0, 1);
}

void Recordset::moveNext()
{
    RecordsetData& r = openData(d);
    update();
    materialize(r);
    // Moving forward from the end throws, while a move from before the first row goes to the first
    // live row.
    if (r.pos >= qint64(r.rows.size())) noCurrentRecord();
    r.pos = liveRow(r, r.pos + 1, 1);
}

void Recordset::movePrevious()
{
    RecordsetData& r = openData(d);
    update();
    materialize(r);
    if (r.pos < 0) noCurrentRecord();
    r.pos = liveRow(r, r.pos - 1, -1);
}

void Recordset::moveLast()
{
    RecordsetData& r = openData(d);
    update();
    materialize(r);
    // An empty result puts pos at 0, which equals size and so is the end. When every row is
    // deleted, liveRow returns -1, and the next line turns that into the end as well.
    r.pos = r.rows.empty() ? 0 : liveRow(r, qint64(r.rows.size()) - 1, -1);
    if (r.pos < 0) r.pos = qint64(r.rows.size());
}

qint64 Recordset::recordCount() const
{
    // The rows are read to be counted: the count is the number of the rows
    // this recordset holds, whatever other connections write meanwhile.
    RecordsetData& r = openData(d);
    materialize(r);
    qint64 n = 0;
    // Rows deleted through this recordset stay in the vector to keep positions stable, so they are
    // left out of the count here.
    for (const Row& row : r.rows) n += row.deleted ? 0 : 1;
    return n;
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
    // While a row is being added, reading a field gives the value set for it so far, or null when
    // none was set.
    if (r.mode == RecordsetData::Mode::Adding) {
        auto p = r.pending.find(column.tableColumn);
        return p == r.pending.end() ? QVariant() : p->second;
    }
    Row& row = currentRow(r);
    // The row holds only the size here, so the whole value is read from the database with
    // getChunk(0, size).
    if (storedApart(r, column)) {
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
    // Only the check is needed; it throws for a recordset that cannot change rows.
    writableTable(r);
    // A row already being edited or added is written first, so its changes are not lost.
    if (r.mode != RecordsetData::Mode::None) update();
    r.mode = RecordsetData::Mode::Adding;
    r.pending.clear();
    r.pendingFiles.clear();
}

void Recordset::setValue(const QString& name, const QVariant& value)
{
    RecordsetData& r = openData(d);
    const TableInfo& table = writableTable(r);
    // pending is keyed by the table column, not the field's position in the recordset.
    const int col = r.columns[columnIndex(r, name)].tableColumn;
    if (r.mode == RecordsetData::Mode::None) {
        // Called for its check: editing needs a current row, and it throws when there is none.
        currentRow(r);
        r.mode = RecordsetData::Mode::Editing;
    }
    r.pending[col] = convertForColumn(table.columns[col], value);
    // A value given later replaces a file set earlier for the same column.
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
    // Only the path is kept here. The file is opened and checked by update().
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
    // When there is no pending value, or it is not bytes, the first piece replaces it. The stored
    // value is therefore never extended.
    if (p == r.pending.end() || p->second.typeId() != QMetaType::QByteArray) {
        r.pending[col] = bytes;
    } else {
        // Taken out of the variant first, so that the bytes grow in place
        // instead of being copied whole for every piece.
        QByteArray joined = p->second.toByteArray();
        p->second = QVariant();
        joined.append(bytes);
        p->second = QVariant(std::move(joined));
    }
}

namespace {
// Writes the pending row of a recordset on no database.
void updateInMemory(RecordsetData& r)
{
    // Files can only be streamed into a database cell. pending is left as it is, so the row stays
    // in its mode.
    if (!r.pendingFiles.empty()) throw Error(QStringLiteral("Files are stored only in the database."));
    Row row;
    if (r.mode == RecordsetData::Mode::Adding) row.values.resize(r.columns.size());
    else row = currentRow(r);
    for (const auto& [col, v] : r.pending) row.values[col] = asRead(r.columns[col].kind, v);
    if (r.mode == RecordsetData::Mode::Adding) {
        r.rows.push_back(std::move(row));
        // An added row becomes the last row and the current one.
        r.pos = qint64(r.rows.size()) - 1;
    } else {
        r.rows[r.pos] = std::move(row);
    }
    r.mode = RecordsetData::Mode::None;
    r.pending.clear();
}
} // namespace

void Recordset::update()
{
    RecordsetData& r = openData(d);
    if (r.mode == RecordsetData::Mode::None) return;
    // In-memory recordsets skip SQL and transactions completely.
    if (r.inMemory) return updateInMemory(r);
    const TableInfo& table = writableTable(r);

    // Long binary values are written after their row, in pieces; files are
    // opened first, so that an unreadable one stops everything before it
    // starts, and stay open until they are read.
    std::vector<BlobStream> streams;
    for (const auto& [col, path] : r.pendingFiles) {
        auto file = std::make_unique<QFile>(path);
        // Each file is opened before anything is written, so an unreadable or oversized file
        // leaves the database untouched. Its size is taken once here.
        if (!file->open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("The file \"%1\" cannot be read: %2").arg(native(path), file->errorString()));
        if (file->size() > kLargestStoredFile)
            throw Error(QStringLiteral("The file \"%1\" is too large to be stored (the limit is %2 bytes).")
                            .arg(native(path), QLocale(QLocale::English).toString(kLargestStoredFile)));
        const qint64 size = file->size();
        streams.push_back({col, size, std::move(file), {}});
    }
    std::vector<std::pair<int, QVariant>> values;
    for (const auto& [col, v] : r.pending) {
        // Pending bytes for a long binary column are streamed like files, so they are never bound
        // whole into the statement.
        if (table.columns[col].kind == ColumnKind::Blob && v.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = v.toByteArray();
            streams.push_back({col, bytes.size(), nullptr, bytes});
        } else {
            values.emplace_back(col, v);
        }
    }

    ConnectionData& conn = *r.conn;
    // The row and its long binary values are written together or not at all.
    qint64 rowid;
    Row row;
    {
        Transaction scope(r.conn, Transaction::For::Writing);
        QStringList cols, marks;
        for (const auto& [col, v] : values) {
            cols << quoteIdentifier(table.columns[col].name);
            marks << QStringLiteral("?");
        }
        for (const BlobStream& stream : streams) {
            cols << quoteIdentifier(table.columns[stream.column].name);
            // Each long binary column gets a zero-filled placeholder whose size is bound as a
            // parameter. For example: INSERT INTO T (Name, Data) VALUES (?, zeroblob(?)).
            marks << QStringLiteral("zeroblob(?)");
        }
        QString sql;
        if (r.mode == RecordsetData::Mode::Adding) {
            sql = cols.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table.name))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(table.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        } else {
            const Row& current = currentRow(r);
            // Checked inside the write transaction, so the check and the write see the same stored
            // row.
            checkStillThere(r, current, false);
            QStringList sets;
            // Each column is paired with its marker, for example UPDATE T SET Name = ?, Data =
            // zeroblob(?) WHERE rowid = ?. The rowid is bound last.
            for (int i = 0; i < cols.size(); ++i) sets << cols[i] + QStringLiteral(" = ") + marks[i];
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                      .arg(quoteIdentifier(table.name), sets.join(QStringLiteral(", ")));
        }
        {
            Statement st(conn, sql);
            int i = 1;
            for (const auto& [col, v] : values) st.bind(i++, v);
            for (const BlobStream& stream : streams) st.bind(i++, stream.size);
            if (r.mode == RecordsetData::Mode::Adding) {
                st.step();
                // Read right after the insert, before the blob handles and the read-back run
                // statements of their own.
                rowid = sqlite3_last_insert_rowid(conn.db);
            } else {
                rowid = currentRow(r).rowid;
                st.bind(i, rowid);
                st.step();
            }
        }
        // Runs after the statement block has closed, and fills each placeholder in place using the
        // row's id.
        for (const BlobStream& stream : streams) streamInto(r, stream, rowid);
        // The read-back picks up the counter key, defaults and stored conversions. A failure here
        // also leaves the transaction uncommitted.
        row = readBack(r, rowid);
        scope.commit();
    }

    // The snapshot changes only after the commit, so a failed write leaves both the rows and the
    // pending changes as they were.
    if (r.mode == RecordsetData::Mode::Adding) {
        r.rows.push_back(std::move(row));
        r.pos = qint64(r.rows.size()) - 1;
    } else {
        r.rows[r.pos] = std::move(row);
    }
    r.mode = RecordsetData::Mode::None;
    r.pending.clear();
    r.pendingFiles.clear();
}

void Recordset::updateBatch() { update(); }

void Recordset::cancelUpdate()
{
    RecordsetData& r = openData(d);
    // Pending changes never touch the snapshot's row, so dropping them is enough to restore it.
    r.mode = RecordsetData::Mode::None;
    r.pending.clear();
    r.pendingFiles.clear();
}

void Recordset::deleteCurrent()
{
    RecordsetData& r = openData(d);
    const TableInfo& table = writableTable(r);
    // The row being added is not stored yet: deleting it drops it. Changes
    // pending on a row go with the row.
    const bool adding = r.mode == RecordsetData::Mode::Adding;
    if (r.mode != RecordsetData::Mode::None) cancelUpdate();
    if (adding) return;
    Row& row = currentRow(r);
    // An in-memory row is only marked as deleted, so that positions stay valid and moves skip it.
    if (r.inMemory) {
        row.deleted = true;
        return;
    }
    {
        Transaction scope(r.conn, Transaction::For::Writing);
        // The check and the delete run under one write transaction.
        checkStillThere(r, row, true);
        Statement st(*r.conn, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(table.name)));
        st.bind(1, row.rowid);
        st.step();
        scope.commit();
    }
    // The row is marked only after the commit, so a failed delete leaves it as the current row.
    row.deleted = true;
}

// ---------------------------------------------------------------- long binary values

qint64 Recordset::actualSize(const QString& name) const
{
    RecordsetData& r = openData(d);
    const int i = columnIndex(r, name);
    const Row& row = currentRow(r);
    const QVariant& v = row.values[i];
    // A null value counts as zero bytes.
    if (v.isNull()) return 0;
    if (storedApart(r, r.columns[i])) return v.toLongLong();
    // Text is counted in its UTF-8 bytes, so "é" counts as 2.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : v.toString().toUtf8().size();
}

QByteArray Recordset::getChunk(const QString& name, qint64 offset, qint64 length) const
{
    RecordsetData& r = openData(d);
    const int i = columnIndex(r, name);
    const Row& row = currentRow(r);
    const QVariant& v = row.values[i];
    // A null value, a non-positive length or a negative offset each give empty bytes without an
    // error.
    if (v.isNull() || length <= 0 || offset < 0) return QByteArray();
    if (!storedApart(r, r.columns[i])) return v.toByteArray().mid(offset, length);
    // A new handle reads the value as it is stored now.
    Blob blob(r, r.columns[i].tableColumn, row.rowid, false);
    const qint64 size = blob.size();
    if (offset >= size) return QByteArray();
    // The read is clipped to the stored length. With size 10, offset 8 and length 5, it returns 2
    // bytes.
    const qint64 n = std::min(length, size - offset);
    QByteArray out(n, Qt::Uninitialized);
    blob.read(out.data(), int(n), offset);
    return out;
}

void Recordset::readBlob(const QString& name, const std::function<void(QByteArrayView)>& piece) const
{
    RecordsetData& r = openData(d);
    const int i = columnIndex(r, name);
    const Row& row = currentRow(r);
    const QVariant& v = row.values[i];
    if (v.isNull()) return;
    if (!storedApart(r, r.columns[i])) {
        const QByteArray bytes = v.toByteArray();
        // A value held in the row is handed over in one piece, and an empty value makes no call at
        // all.
        if (!bytes.isEmpty()) piece(bytes);
        return;
    }
    Blob blob(r, r.columns[i].tableColumn, row.rowid, false);
    const qint64 size = blob.size();
    // The buffer is reused for every piece, which is why each view is valid only during its call.
    // A value of size 0 gets an empty buffer and makes no call.
    QByteArray buffer(std::min(kChunk, size), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const qint64 n = std::min<qint64>(buffer.size(), size - done);
        blob.read(buffer.data(), int(n), done);
        piece(QByteArrayView(buffer.constData(), n));
        done += n;
    }
}


} // namespace db

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>


namespace db {

struct RecordsetData;
class Connection;

// The largest file that a long binary column stores: what the database
// holds in one row, less room for the row's other values.
constexpr qint64 kLargestStoredFile = 999'000'000;

// What a column or a field holds: a counter key (a whole number the
// database hands out and never hands out again), a whole number, a number,
// an amount of money, text, a date and/or time, Yes or No, or long binary
// data (a stored file).
enum class FieldType { Counter, Integer, Number, Currency, Text, DateTime, YesNo, Binary };

// A static snapshot of a query's rows, standing on the first row (or at the
// end when there is none). Copies share one recordset.
//
// Rows are read when first needed (recordCount() included), all at once by
// one statement, so the count and the rows walked always agree. No lock on
// the database is held between calls, so other connections can write at any
// time. A caller who needs the number of rows alone asks
// Connection::countRows().
//
// A recordset whose every row is one row of one table, with every column of
// it ("select * from T where ..."), can change rows: addNew(), setValue(),
// update(), deleteCurrent(). What it is is read from the prepared statement,
// never from the text of the values in it.
//
// Its long binary columns are not read with the row: value() reads one
// whole, getChunk() and readBlob() read it in pieces, and
// setBlobFromFile() stores a file without holding it in memory.
//
// Values: null, qint64, double, QString, QDateTime (date/time columns),
// bool (Yes/No columns), QByteArray (long binary).
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&);
    Recordset& operator=(const Recordset&);

    // A recordset on no database (the content scan returns one): fields are
    // appended while it holds no rows; rows are then added, changed and
    // deleted in memory, and read and walked like those of any recordset.
    // Values are converted as the database's fields convert them.
    static Recordset inMemory();
    void appendField(const QString& name, FieldType type);

    bool isOpen() const;
    void close();

    bool eof() const;
    bool bof() const;
    // Moving off a row that is being changed or added writes it first, as
    // update() does; moves pass over rows deleted through this recordset.
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    qint64 recordCount() const;

    int fieldCount() const;
    QString fieldName(int index) const;
    bool hasField(const QString& name) const;
    // The value of a column of the current row, found by name without regard
    // to case; throws Error for an unknown name or when there is no current row.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    bool isNull(const QString& name) const;
    // The value as text; a null gives the empty text.
    QString text(const QString& name) const;

    // Changing rows (recordsets over one table only).
    void addNew();
    // Text written into a date/time column may be in the short date or a
    // time form; text that is neither is refused with an InputError. Empty
    // text writes null into date/time and number columns. True is stored as
    // 1 in every column, Yes/No or number, so that the comparisons with Yes
    // and those with 1 find it alike.
    void setValue(const QString& name, const QVariant& value);
    // The file's bytes become the column's value when the row is written; the
    // file is read in pieces then, never held whole.
    void setBlobFromFile(const QString& name, const QString& filePath);
    // Adds bytes to the column's pending value (the first call replaces the
    // stored value).
    void appendChunk(const QString& name, const QByteArray& bytes);
    // Writes the pending row (new or changed) and reads it back, so the
    // counter key and the column defaults can be read at once. The row and
    // its long binary values are written together or not at all (within a
    // caller's Transaction, as an inner scope of it). A file larger than
    // kLargestStoredFile is refused before anything is written. A row
    // that has been deleted meanwhile (or, in a table without a counter key,
    // changed) is not written: Error. A row added here stays the last row.
    void update();
    void updateBatch();
    void cancelUpdate();
    // Deletes the current row from the table (refused like update() when it
    // has been deleted meanwhile). Deleting a row being added drops it.
    void deleteCurrent();

    // Long binary values of the current row.
    qint64 actualSize(const QString& name) const;
    QByteArray getChunk(const QString& name, qint64 offset, qint64 length) const;
    // Hands the whole value to `piece` in consecutive pieces, from its first
    // byte to its last; each piece is valid only during the call.
    void readBlob(const QString& name, const std::function<void(QByteArrayView)>& piece) const;

private:
    friend class Connection;
    explicit Recordset(std::shared_ptr<RecordsetData> data);
    std::shared_ptr<RecordsetData> d;
};

} // namespace db

#pragma once

#include "db/Recordset.h"
#include "db/Sql.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace db {

struct ConnectionData;

// One connection to the database file. Copies share the connection. It is
// closed by close(), or when the last copy and the last recordset opened on
// it are gone.
//
// Several connections may be open on one file at once: recordsets read what
// they need and hold no lock, and a connection that meets another's lock
// waits for it (see setBusyTimeout()) before it says that the database is
// busy.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&);
    Connection& operator=(const Connection&);

    // Opens the database file. The file must exist: a missing file, one
    // that cannot be read or one that is not a database gives an Error that
    // names the file. Opening an open connection is refused.
    void open(const QString& databasePath);
    // Closes the connection and every recordset opened on it. Closing a
    // connection that is not open is refused.
    void close();
    bool isOpen() const;
    // The counter key of the last row this connection inserted (0 before
    // the first insert).
    qint64 lastInsertedKey() const;
    QString databasePath() const;

    // Two dialects, two entry points. The windows' statement texts are in
    // Jet's dialect: double quotes delimit text ("Root"), Yes and No are
    // values, and they are translated (translateJet) before they run.
    // Values joined into them are quoted with quoteText() or checked with
    // wholeNumber().

    // A static snapshot of the rows the statement selects (Jet dialect).
    Recordset openRecordset(const JetSql& sql);

    // The number of rows the statement selects (Jet dialect), counted by the
    // database without reading them: for a caller who asks for nothing else.
    // A recordset's recordCount() is the number of the rows it holds.
    qint64 countRows(const JetSql& sql);

    // Runs one statement (Jet dialect). A statement that returns rows gives
    // them as a recordset; any other gives a closed recordset and, when
    // asked, the number of rows it changed.
    Recordset execute(const JetSql& sql, qint64* rowsAffected = nullptr);

    // SQL that the program builds itself is SQLite's own: it is never
    // translated, so double quotes delimit names, and its values are bound to
    // `?` marks, never joined into the text. A value written into a column
    // (INSERT ... VALUES, UPDATE ... SET) is converted as a recordset field
    // converts it (text into a date/time column is read as a date or a time,
    // and refused with an InputError when it is neither); any other value by
    // its type (a QDate or QDateTime in the stored date/time form).

    // A static snapshot of the rows the query selects, like openRecordset().
    Recordset query(const QString& sql, const QVariantList& values = {});
    // Runs one statement that returns no rows; gives the number of rows it changed.
    qint64 run(const QString& sql, const QVariantList& values = {});

    bool inTransaction() const;

private:
    Recordset open(const QString& sqliteSql, const QVariantList& values);
    friend class Transaction;
    friend class Recordset;
    friend class Catalog;
    std::shared_ptr<ConnectionData> d;
};

// The one transaction guard: the writes within its scope happen all
// together or not at all. Without commit(), the destructor undoes them.
//
// The outermost guard on a connection is an immediate transaction: it takes
// the write lock at once (waiting for another writer if need be), so that
// what it reads stays as read until it commits. A guard within it is a
// savepoint: without commit() it undoes its own part and nothing else, and
// its commit() keeps that part for the outer transaction to decide on.
// Writes through a recordset take a guard of their own the same way.
//
// A reading transaction (For::Reading) only reads: its reads see one state
// of the database, as it was at the first of them, and it waits for no
// other connection's writing. Nothing is written within it.
class Transaction {
public:
    enum class For { Writing, Reading };
    explicit Transaction(Connection& connection, For purpose = For::Writing);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    friend class Recordset;
    Transaction(std::shared_ptr<ConnectionData> connection, For purpose);
    QByteArray savepoint(const char* command) const;

    std::shared_ptr<ConnectionData> d;
    quint64 m_generation = 0;
    int m_depth = 0; // 0: the outermost guard
    bool m_done = false;
};

// How long a connection waits for another connection's lock before it
// gives up with a BusyError (10 seconds unless set). After a wait has run
// out, waits that would start within as long again give up at once, so that
// a window whose loaders each meet the lock waits once, not once per loader.
void setBusyTimeout(int milliseconds);

// Creates a database file from a schema script. Returns false and leaves the
// file alone when it exists already; throws Error when the script fails (no
// file is left behind then).
bool createDatabase(const QString& databasePath, const QString& schemaScript);

} // namespace db

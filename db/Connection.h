#pragma once

#include "db/Recordset.h"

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
// they need and hold no lock, and a writer that meets another writer's lock
// waits for it (up to ten seconds) instead of failing.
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
    QString databasePath() const;

    // Two dialects, two entry points. The statement texts the program is
    // specified with are Jet's: double quotes delimit text ("Root"), Yes and
    // No are values, and they are translated (translateJet) before they run.
    // Values joined into them are quoted with quoteText() or checked with
    // wholeNumber().

    // A static snapshot of the rows the statement selects (Jet dialect).
    Recordset openRecordset(const QString& sql);

    // Runs one statement (Jet dialect). A statement that returns rows gives
    // them as a recordset; any other gives a closed recordset and, when
    // asked, the number of rows it changed.
    Recordset execute(const QString& sql, qint64* rowsAffected = nullptr);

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

// An immediate transaction: it takes the write lock at once (waiting for
// another writer if need be), so the writes it covers happen all together or
// not at all. Without commit(), the destructor rolls everything back.
// Within a transaction already open on the connection it does nothing.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    std::shared_ptr<ConnectionData> d;
    quint64 m_generation = 0;
    bool m_owner = false;
    bool m_done = false;
};

// Creates a database file from a schema script. Returns false and leaves the
// file alone when it exists already; throws Error when the script fails (no
// file is left behind then).
bool createDatabase(const QString& databasePath, const QString& schemaScript);

} // namespace db

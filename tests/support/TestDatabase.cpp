/*
 * Builds each test's database in a temporary folder from the schema resource and runs statements
 * on the test's own connection. ExclusiveLock holds a second connection on another thread inside
 * an exclusive transaction until it is destroyed, so a test can meet a database held by another
 * program. The constructor must finish first, since exec, scalar and insert all go through the
 * connection it opens.
 */
#include "tests/support/TestDatabase.h"

#include "db/Recordset.h"
#include "db/Sql.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testing_support {

QString schemaScript()
{
    QFile file(QStringLiteral(":/data/schema.sql"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the schema script is not among the resources");
    return QString::fromUtf8(file.readAll());
}

TestDatabase::TestDatabase()
{
    // Throws here instead of trying to create the database at a path inside a folder that was
    // never made.
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
    db::createDatabase(databasePath(), schemaScript());
    m_connection.open(databasePath());
}

TestDatabase::~TestDatabase() { closeConnection(); }

void TestDatabase::closeConnection()
{
    if (m_connection.isOpen()) m_connection.close();
}

QString TestDatabase::path(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

qint64 TestDatabase::exec(const QString& sql)
{
    qint64 changed = 0;
    m_connection.execute(db::JetSql(sql), &changed);
    return changed;
}

QVariant TestDatabase::scalar(const QString& sql)
{
    db::Recordset rs = m_connection.openRecordset(db::JetSql(sql));
    // A query that returns no rows gives an invalid QVariant, not a null one, so callers can tell
    // "no row" from a row holding NULL.
    if (rs.eof()) return QVariant();
    return rs.value(0);
}

qint64 TestDatabase::insert(const QString& table, const QVariantMap& values)
{
    db::Recordset rs = m_connection.openRecordset(db::JetSql(QStringLiteral("select * from %1").arg(db::quoteIdentifier(table))));
    rs.addNew();
    for (auto it = values.begin(); it != values.end(); ++it) rs.setValue(it.key(), it.value());
    rs.update();
    // Reads the first column of the row just stored, which stands for the counter key only when
    // that column is the table's key.
    return rs.value(0).toLongLong();
}

ExclusiveLock::ExclusiveLock(const QString& databasePath)
{
    std::promise<void> locked;
    std::future<void> isLocked = locked.get_future();
    std::shared_future<void> released = m_release.get_future().share();
    // `locked` is captured by reference; this holds because the constructor blocks on isLocked
    // until the thread has set it.
    m_thread = std::thread([databasePath, &locked, released] {
        db::Connection c;
        c.open(databasePath);
        c.run(QStringLiteral("BEGIN EXCLUSIVE"));
        c.run(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('held by another program')"));
        locked.set_value();
        released.wait();
        c.run(QStringLiteral("ROLLBACK"));
    });
    isLocked.wait();
}

ExclusiveLock::~ExclusiveLock()
{
    // Releasing lets the thread roll back its inserted row and finish, so join returns and the
    // table is left as it was.
    m_release.set_value();
    m_thread.join();
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write test file");
    f.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return f.readAll();
}

} // namespace testing_support

#pragma once

// What the database tests need, and nothing of the window system: a fresh
// database from the schema script in a folder of its own, and small helpers.

#include "db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

// Failed comparisons of texts show the text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace testing_support {

// The schema script that makes the program's database (":/data/schema.sql",
// a resource of the program's library and of the database tests).
QString schemaScript();

// A temporary folder holding "Corvane.mdb", made from the schema script,
// and a connection of the test's own on it.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QString folder() const { return m_dir.path(); }
    QString path(const QString& relative) const;
    QString databasePath() const { return path(QStringLiteral("Corvane.mdb")); }

    // Runs a statement (Jet dialect) on the test's own connection; returns
    // the number of rows it changed.
    qint64 exec(const QString& sql);
    // The first column of the first row, or an invalid value when there is none.
    QVariant scalar(const QString& sql);
    // Inserts a row through a recordset and returns its counter key.
    qint64 insert(const QString& table, const QVariantMap& values);

protected:
    void closeConnection();

private:
    QTemporaryDir m_dir;
    db::Connection m_connection;
};

// A test with a database of its own.
class DbTest : public ::testing::Test {
protected:
    TestDatabase env;
};

// Writes a file with these bytes and returns its path.
QString writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace testing_support

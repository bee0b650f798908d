#pragma once

#include "db/Connection.h"
#include "platform/ScriptedDesktop.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class MDIBaseForm;

// Failed comparisons of texts show the text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace testing_support {

// A fresh program folder for one test: a new database made from the schema
// script, the folders "temp" and "temp/Search", CORVANE_HOME pointing at it,
// and a scripted desktop that answers message boxes and file dialogs.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();

    QString folder() const { return m_dir.path(); }
    QString path(const QString& relative) const;
    QString databasePath() const { return path(QStringLiteral("Corvane.mdb")); }

    // Runs a statement (Jet dialect) on a connection of the test's own.
    qint64 exec(const QString& sql);
    // The first column of the first row, or an invalid value when there is none.
    QVariant scalar(const QString& sql);
    // Inserts a row through a recordset and returns its counter key.
    qint64 insert(const QString& table, const QVariantMap& values);

    // A new main window (the default instance), shown.
    MDIBaseForm* mainWindow();

    platform::ScriptedDesktop desktop;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    db::Connection m_connection;
};

// A test with its own program folder.
class EnvTest : public ::testing::Test {
protected:
    TestEnv env;
};

// The child of `parent` with this object name and type; fails the test when
// there is none.
template <class T>
T* find(const QObject* parent, const QString& name)
{
    T* found = parent ? parent->findChild<T*>(name) : nullptr;
    if (!found) ADD_FAILURE() << "no " << T::staticMetaObject.className() << " named " << name.toStdString();
    return found;
}

// The windows of this type open in the main window's workspace, oldest first.
QList<QWidget*> workspaceWindows();
template <class T>
QList<T*> childWindows()
{
    QList<T*> found;
    for (QWidget* w : workspaceWindows())
        if (auto* t = qobject_cast<T*>(w)) found << t;
    return found;
}

// Lets queued events run (deferred deletes, posted events).
void settle();

// Writes a file with these bytes and returns its path.
QString writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace testing_support

#include "tests/support/TestEnv.h"

#include "common/Database.h"
#include "core/MDIBaseForm.h"
#include "core/Module1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace testing_support {

TestEnv::TestEnv()
{
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
    m_oldHome = qgetenv("CORVANE_HOME");
    qputenv("CORVANE_HOME", m_dir.path().toLocal8Bit());
    QDir(m_dir.path()).mkpath(QStringLiteral("temp/Search"));
    common::createShippedDatabase(databasePath());
    m_connection.open(databasePath());
    Module1::FirstResizeDone = false;
    Module1::ResizeFormItself = false;
}

TestEnv::~TestEnv()
{
    if (MDIBaseForm* main = MDIBaseForm::existingInstance()) {
        main->mdiArea()->closeAllSubWindows();
        delete main;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
    if (m_connection.isOpen()) m_connection.close();
    if (m_oldHome.isEmpty())
        qunsetenv("CORVANE_HOME");
    else
        qputenv("CORVANE_HOME", m_oldHome);
}

QString TestEnv::path(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

qint64 TestEnv::exec(const QString& sql)
{
    qint64 changed = 0;
    m_connection.execute(sql, &changed);
    return changed;
}

QVariant TestEnv::scalar(const QString& sql)
{
    db::Recordset rs = m_connection.openRecordset(sql);
    if (rs.eof()) return QVariant();
    return rs.value(0);
}

qint64 TestEnv::insert(const QString& table, const QVariantMap& values)
{
    db::Recordset rs = m_connection.openRecordset(QStringLiteral("select * from [%1]").arg(table));
    rs.addNew();
    for (auto it = values.begin(); it != values.end(); ++it) rs.setValue(it.key(), it.value());
    rs.update();
    return rs.value(0).toLongLong();
}

MDIBaseForm* TestEnv::mainWindow()
{
    MDIBaseForm* main = MDIBaseForm::instance();
    main->show();
    settle();
    return main;
}

QList<QWidget*> workspaceWindows()
{
    QList<QWidget*> found;
    if (MDIBaseForm* main = MDIBaseForm::existingInstance())
        for (QMdiSubWindow* w : main->mdiArea()->subWindowList()) found << w->widget();
    return found;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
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

/*
 * Adds the window side to the test database. The constructor points CORVANE_HOME at the test
 * folder, creates its search folder and resets two layout flags. The destructor closes the main
 * window's children and every top-level window, then lets their deletions run before the
 * connection is closed.
 */
#include "tests/support/TestEnv.h"

#include "common/Module1.h"
#include "core/MDIBaseForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace testing_support {

TestEnv::TestEnv() : m_home("CORVANE_HOME", QFile::encodeName(folder()))
{
    // mkpath also creates the parent "temp" folder.
    QDir(folder()).mkpath(QStringLiteral("temp/Search"));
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
    closeConnection();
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
    // Several rounds, so that events and deferred deletes posted while the previous round ran are
    // also handled.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

bool isOpenChild(const QWidget* window)
{
    MDIBaseForm* main = MDIBaseForm::existingInstance();
    if (!main) return false;
    for (QMdiSubWindow* w : main->mdiArea()->subWindowList())
        if (w->widget() == window) return true;
    return false;
}

void expectAskedAbout(const platform::ScriptedDesktop& desktop, const QStringList& named,
                      const QStringList& unnamed)
{
    // ASSERT returns only from this function: with no message recorded, the checks below are
    // skipped, but the calling test goes on.
    ASSERT_FALSE(desktop.messages.empty());
    const auto& asked = desktop.messages.front();
    EXPECT_EQ(asked.buttons, platform::Buttons::YesNoCancel);
    // Each missing name fails on its own and prints the whole message text.
    for (const QString& text : named) EXPECT_TRUE(asked.text.contains(text)) << asked.text.toStdString();
    for (const QString& text : unnamed)
        EXPECT_FALSE(asked.text.contains(text)) << "only the fields both changed are asked about";
}

} // namespace testing_support

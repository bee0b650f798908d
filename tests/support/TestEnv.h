#pragma once

#include "platform/ScriptedDesktop.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

class MDIBaseForm;
class QAbstractButton;

namespace testing_support {

// A fresh program folder for one test: a new database made from the schema
// script, the folders "temp" and "temp/Search", CORVANE_HOME pointing at it,
// and a scripted desktop that answers message boxes and file dialogs.
class TestEnv : public TestDatabase {
public:
    TestEnv();
    ~TestEnv();

    // A new main window (the default instance), shown.
    MDIBaseForm* mainWindow();

    platform::ScriptedDesktop desktop;

private:
    EnvironmentVariable m_home;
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

// Clicks a button with the mouse and lets what it started finish.
void click(QAbstractButton* button);

// Whether a window is open among the main window's child windows.
bool isOpenChild(const QWidget* window);

// The first message shown asked, with Yes, No and Cancel, before storing
// over fields changed elsewhere: its text names each of `named` and none of
// `unnamed`.
void expectAskedAbout(const platform::ScriptedDesktop& desktop, const QStringList& named,
                      const QStringList& unnamed);

} // namespace testing_support

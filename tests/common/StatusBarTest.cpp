// The lock-key panels of the status bars: the explorers' and the library's.

#include "core/MDIBaseForm.h"
#include "events/FrmEventExplorer.h"
#include "members/FrmDataBaseExplorer.h"
#include "records/frmDocumentExp.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <functional>

using namespace testing_support;

namespace {

struct Window {
    const char* name;
    std::function<QWidget*(MDIBaseForm*)> open;
};

template <class T>
QWidget* newest(MDIBaseForm* main, void (MDIBaseForm::*opener)())
{
    (main->*opener)();
    settle();
    const QList<T*> open = childWindows<T>();
    return open.isEmpty() ? nullptr : open.last();
}

const Window kWindows[] = {
    {"member explorer", [](MDIBaseForm* m) { return newest<FrmDataBaseExplorer>(m, &MDIBaseForm::MnuExplorer_Click); }},
    {"event explorer", [](MDIBaseForm* m) { return newest<FrmEventExplorer>(m, &MDIBaseForm::mnuEventExplorer_Click); }},
    {"document library", [](MDIBaseForm* m) { return newest<frmDocumentExp>(m, &MDIBaseForm::mnuDoc_Click); }},
};

class LockKeyPanels : public EnvTest {
protected:
    // "CAPS NUM INS" with each key in capitals when its panel is lit and in
    // small letters when it is greyed.
    static QString shown(const QWidget* window)
    {
        QStringList keys;
        for (int i = 1; i <= 3; ++i) {
            const QLabel* panel = find<QLabel>(window, QStringLiteral("StatusBar1Panel%1").arg(i));
            if (!panel) return QString();
            keys << (panel->isEnabled() ? panel->text() : panel->text().toLower());
        }
        return keys.join(QLatin1Char(' '));
    }

    // A key pressed and released in the program's window, as the window
    // system delivers it: to the window, then to the widget with the focus.
    void press(Qt::Key key)
    {
        QTest::keyClick(env.mainWindow()->windowHandle(), key);
        settle();
    }

    static void programBecomesActive()
    {
        QApplicationStateChangeEvent active(Qt::ApplicationActive);
        QCoreApplication::sendEvent(qApp, &active);
    }
};

TEST_F(LockKeyPanels, EachWindowShowsTheKeysAsTheyStandWhenItOpens)
{
    const struct {
        platform::LockKeys keys;
        const char* shown;
    } cases[] = {
        {{true, false, true}, "CAPS num INS"},
        {{false, true, false}, "caps NUM ins"},
    };
    for (const Window& window : kWindows) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(window.name) + ": " + c.shown);
            env.desktop.locks = c.keys;
            QWidget* w = window.open(env.mainWindow());
            ASSERT_TRUE(w);
            EXPECT_EQ(shown(w), QString::fromLatin1(c.shown));
        }
    }
}

TEST_F(LockKeyPanels, AKeyChangedWhileTheProgramRunsShowsInEveryBar)
{
    QWidget* explorer = kWindows[0].open(env.mainWindow());
    QWidget* library = kWindows[2].open(env.mainWindow());
    ASSERT_TRUE(explorer && library);
    EXPECT_EQ(shown(explorer), QStringLiteral("caps num ins"));

    env.desktop.locks.capsLock = true;
    press(Qt::Key_CapsLock);
    EXPECT_EQ(shown(explorer), QStringLiteral("CAPS num ins"));
    EXPECT_EQ(shown(library), QStringLiteral("CAPS num ins"));

    // Num Lock pressed in another program: nothing asks until the program
    // is active again.
    env.desktop.locks.numLock = true;
    EXPECT_EQ(shown(explorer), QStringLiteral("CAPS num ins"));
    programBecomesActive();
    EXPECT_EQ(shown(explorer), QStringLiteral("CAPS NUM ins"));
    EXPECT_EQ(shown(library), QStringLiteral("CAPS NUM ins"));

    // Other keys ask nothing.
    env.desktop.locks.capsLock = false;
    press(Qt::Key_A);
    EXPECT_EQ(shown(explorer), QStringLiteral("CAPS NUM ins"));
}

// Counts the times a widget is greyed or lit again.
class Flips : public QObject {
public:
    explicit Flips(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange) ++count;
        return false;
    }
};

TEST_F(LockKeyPanels, AKeyTheWindowSystemCannotTellTogglesOncePerPress)
{
    env.desktop.locks = {};
    QWidget* explorer = kWindows[1].open(env.mainWindow());
    ASSERT_TRUE(explorer);
    // The program's own state carries over from earlier presses; each press
    // turns it over once, however many widgets the key passes on its way.
    const QString before = shown(explorer);
    Flips insert(find<QLabel>(explorer, QStringLiteral("StatusBar1Panel3")));
    press(Qt::Key_Insert);
    EXPECT_EQ(insert.count, 1);
    const QString after = shown(explorer);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.section(QLatin1Char(' '), 0, 1), before.section(QLatin1Char(' '), 0, 1));
    press(Qt::Key_Insert);
    EXPECT_EQ(insert.count, 2);
    EXPECT_EQ(shown(explorer), before);
    press(Qt::Key_CapsLock);
    EXPECT_NE(shown(explorer).section(QLatin1Char(' '), 0, 0), before.section(QLatin1Char(' '), 0, 0));
}

} // namespace

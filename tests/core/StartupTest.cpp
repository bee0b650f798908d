/*
 * Tests the start-up sequence against a test desktop whose elapsed-clock readings are reported one
 * by one through onElapsed. The fixture's start() hooks that callback to record, at each reading,
 * whether the splash and the main window are visible, then calls the login window's load(). The
 * tests check the recorded moments afterwards: a three-second splash before the main window, a key
 * that closes only the splash, the wait holding across midnight, and a different-user login that
 * skips the splash entirely. A last test drives a standalone splash form.
 */
#include "core/MDIBaseForm.h"
#include "core/frmLogin.h"
#include "core/frmSplash.h"
#include "tests/support/TestEnv.h"

#include <QLabel>
#include <QTest>

using namespace testing_support;

namespace {

// One clock reading taken during start-up, with what was on screen at that reading.
struct Moment {
    qint64 at;
    bool splashVisible;
    bool mainVisible;
};

class StartupTest : public EnvTest {
protected:
    // Runs the start-up sequence, noting at each reading of the clock
    // whether the splash and the main window were on screen.
    std::vector<Moment> start(std::function<void(qint64)> atMoment = {})
    {
        std::vector<Moment> moments;
        // With 250 ms between readings, the three-second bound is checked to within a step. The
        // midnight test allows an overshoot of at most two steps.
        env.desktop.elapsedStep = 250;
        // The callback captures moments by reference, so it is cleared again after load() returns
        // and before the vector leaves this scope.
        env.desktop.onElapsed = [&](qint64 t) {
            moments.push_back({t, frmSplash::instance()->isVisible(), MDIBaseForm::instance()->isVisible()});
            if (atMoment) atMoment(t);
        };
        MDIBaseForm::loginWindow()->load();
        env.desktop.onElapsed = nullptr;
        return moments;
    }
};

TEST_F(StartupTest, SplashForThreeSecondsThenTheMainWindowTitledCorvaneSolo)
{
    QString titleWhenShown;
    // Catches the Show event on the main window, so the test sees the title the window has at the
    // moment it appears rather than its final title.
    struct Spy : QObject {
        QString* title;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show) *title = static_cast<QWidget*>(o)->windowTitle();
            return false;
        }
    } spy;
    spy.title = &titleWhenShown;
    MDIBaseForm::instance()->installEventFilter(&spy);

    const std::vector<Moment> moments = start();
    ASSERT_FALSE(moments.empty());
    // Times are taken relative to the first reading, so the clock's absolute value does not
    // matter.
    const qint64 shownAt = moments.front().at;
    for (const Moment& m : moments) {
        // Every reading in the first 3000 ms shows only the splash; with 250 ms steps that covers
        // offsets 0 through 2750.
        if (m.at - shownAt < 3000) {
            EXPECT_TRUE(m.splashVisible) << m.at;
            EXPECT_FALSE(m.mainVisible) << m.at;
        }
    }
    // The last reading lies at least 3000 ms after the first, so the wait really lasted three
    // seconds.
    EXPECT_GE(moments.back().at - shownAt, 3000);
    EXPECT_TRUE(MDIBaseForm::instance()->isVisible());
    EXPECT_FALSE(frmSplash::instance()->isVisible());
    // The window appears with the bare caption and is retitled with the user suffix only
    // afterwards.
    EXPECT_EQ(titleWhenShown, QStringLiteral("Corvane"));
    EXPECT_EQ(MDIBaseForm::instance()->windowTitle(), QStringLiteral("Corvane : Solo"));
    MDIBaseForm::instance()->removeEventFilter(&spy);
}

TEST_F(StartupTest, AKeyClosesTheSplashButTheMainWindowStillWaits)
{
    qint64 closedAt = -1;
    const std::vector<Moment> moments = start([&](qint64 t) {
        // At the reading of 1000 a space key goes to the splash. closedAt proves the callback
        // fired at exactly that reading.
        if (t == 1000) {
            QTest::keyClick(frmSplash::instance(), Qt::Key_Space);
            closedAt = t;
        }
    });
    ASSERT_EQ(closedAt, 1000);
    for (const Moment& m : moments) {
        // After the key the splash stays hidden, yet the main window still waits out the full 3000
        // ms.
        if (m.at > 1000) {
            EXPECT_FALSE(m.splashVisible) << m.at;
        }
        if (m.at < 3000) {
            EXPECT_FALSE(m.mainVisible) << m.at;
        }
    }
    EXPECT_TRUE(MDIBaseForm::instance()->isVisible());
}

TEST_F(StartupTest, StartingJustBeforeMidnightStillWaitsThreeSeconds)
{
    // The clock starts two seconds before the day rolls over, so the wait crosses midnight.
    env.desktop.clock = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58));
    const std::vector<Moment> moments = start();
    ASSERT_FALSE(moments.empty());
    EXPECT_GE(moments.back().at - moments.front().at, 3000);
    // The wait must end within two steps after 3000 ms, neither at once nor late.
    EXPECT_LT(moments.back().at - moments.front().at, 3000 + 2 * env.desktop.elapsedStep);
    EXPECT_TRUE(MDIBaseForm::instance()->isVisible());
}

TEST_F(StartupTest, LoggingInAsAnotherUserOnlyRetitlesTheMainWindow)
{
    MDIBaseForm* main = env.mainWindow();
    main->setWindowTitle(QStringLiteral("Corvane : Ann  Lee"));
    int clockReads = 0;
    // Counting readings shows whether any timed wait ran.
    env.desktop.onElapsed = [&](qint64) { ++clockReads; };
    frmLogin* login = MDIBaseForm::loginWindow();
    // With LogDiffUser set, showForm takes the re-login path.
    login->LogDiffUser = true;
    login->showForm();
    settle();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Corvane : Solo"));
    EXPECT_EQ(clockReads, 0); // no splash, no wait
    EXPECT_FALSE(frmSplash::instance()->isVisible());
    // Any top-level widget named frmLogin must be hidden after the login.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmLogin")) {
            EXPECT_FALSE(w->isVisible());
        }
    }
}

TEST(Splash, ClosesOnAClickOnTheFrameButNotOnItsLabels)
{
    frmSplash splash;
    splash.show();
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 1.0.0"));
    EXPECT_EQ(splash.lblProductName->text(), QStringLiteral("Corvane Solo"));
    EXPECT_EQ(splash.lblPlatform->text(), QStringLiteral("Windows 2000, XP"));
    EXPECT_EQ(splash.lblWarning->text(), QStringLiteral(" Warning: This application contains Member Information"));
    EXPECT_TRUE(splash.lblProductName->font().bold());
    EXPECT_DOUBLE_EQ(splash.lblProductName->font().pointSizeF(), 15.75);

    // Clicks on the labels and on the logo leave the splash open.
    for (QWidget* w : std::initializer_list<QWidget*>{splash.lblVersion, splash.lblProductName, splash.imgLogo}) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(splash.isVisible()) << w->objectName().toStdString();
    }
    // Only a click three pixels inside the frame's lower left corner closes it.
    QTest::mouseClick(splash.Frame1, Qt::LeftButton, {}, QPoint(3, splash.Frame1->height() - 3));
    EXPECT_FALSE(splash.isVisible());
}

} // namespace

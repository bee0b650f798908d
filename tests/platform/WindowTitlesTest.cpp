// What the window manager shows in title bars: the captions exactly as the
// program sets them. Checked on a real (virtual) X display, where the title
// a window carries is the one the window system was given.

#include "platform/Desktop.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#ifdef CORVANE_TEST_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

#ifdef CORVANE_TEST_X11
// The title the window system holds for a window (_NET_WM_NAME).
QString titleOnDisplay(const QWidget* window)
{
    QCoreApplication::processEvents();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return QStringLiteral("<no X display>");
    Display* display = x11->display();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, Window(window->winId()), XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                       False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after, &data);
    const QString title = data ? QString::fromUtf8(reinterpret_cast<const char*>(data), int(count)) : QString();
    if (data) XFree(data);
    return title;
}
#endif

TEST(WindowTitles, TitleBarsShowTheCaptionsAsGiven)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // Run this test again on a virtual X display of its own.
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 800x600x24"),
                            QCoreApplication::applicationFilePath(),
                            QStringLiteral("--gtest_filter=WindowTitles.TitleBarsShowTheCaptionsAsGiven")});
        ASSERT_TRUE(run.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }
#ifndef CORVANE_TEST_X11
    GTEST_SKIP() << "built without the X11 client library";
#else
    QWidget main;
    main.setWindowTitle(QStringLiteral("Corvane : Solo"));
    main.show();
    EXPECT_EQ(titleOnDisplay(&main), QStringLiteral("Corvane : Solo"));

    // A message box, as the program shows one, while it is on screen.
    QString boxTitle;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxTitle = titleOnDisplay(box);
            box->accept();
        }
    });
    platform::message(&main, QStringLiteral("Changes have been saved"), QStringLiteral("Corvane"),
                      platform::Buttons::Ok, platform::Icon::Information);
    EXPECT_EQ(boxTitle, QStringLiteral("Corvane"));
#endif
}

} // namespace

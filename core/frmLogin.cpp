/*
 * Runs the login dialog and the start-up sequence. The default instance is held in g_login, a
 * QPointer, so it reads null once the dialog is deleted; closing deletes it because of
 * WA_DeleteOnClose. At start-up, load keeps the dialog hidden, shows the splash for three seconds
 * while still serving events, emits the signals that show and title the main window, and closes.
 * showDialog instead shows the boxes. OK looks up the name, verifies the password, and emits the
 * same signals in the same order.
 */
#include "core/frmLogin.h"

#include "common/Artwork.h"
#include "common/BusyCursor.h"
#include "common/Database.h"
#include "core/Log.h"
#include "core/Passwords.h"
#include "core/Statements.h"
#include "core/frmSplash.h"
#include "db/Sql.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {
QPointer<frmLogin> g_login;

// Waits until `milliseconds` have passed on the desktop's monotonic clock
// since `start`, serving the window system all the while.
void waitServingEvents(qint64 start, qint64 milliseconds)
{
    QTimer tick;
    // Without a running timer, WaitForMoreEvents could sleep until some unrelated event arrives,
    // well past the deadline. Its ticks bring the loop back every 15 ms to recheck the clock.
    tick.start(15); // wakes the loop even when nothing else happens
    while (platform::desktop().elapsedMs() - start < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
} // namespace

frmLogin* frmLogin::instance()
{
    // Made on demand, so after the dialog is deleted a later call makes a fresh one.
    if (!g_login) g_login = new frmLogin;
    return g_login;
}

frmLogin* frmLogin::existingInstance() { return g_login; }

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Corvane Login"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(common::artwork::windowIcon());
    // Sizes and positions are given in twips and converted to pixels.
    setFixedSize(platform::twipsToPixels(7365), platform::twipsToPixels(3270));

    // The dialog's picture: the program's mark and name above the boxes.
    imgBackground = new QLabel(this);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    platform::placeTwips(imgBackground, 240, 120, 4200, 780);
    imgBackground->setPixmap(common::artwork::splashLogo(imgBackground->size()));

    lblLabels[0] = new QLabel(QStringLiteral("&User Name:"), this);
    lblLabels[1] = new QLabel(QStringLiteral("&Password:"), this);
    lblLabels[0]->setObjectName(QStringLiteral("lblLabels_0"));
    lblLabels[1]->setObjectName(QStringLiteral("lblLabels_1"));
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblLabels[0]->setBuddy(txtUserName);
    lblLabels[1]->setBuddy(txtPassword);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);

    platform::placeTwips(lblLabels[0], 1800, 1200, 1500, 270);
    platform::placeTwips(txtUserName, 3360, 1140, 3600, 345);
    platform::placeTwips(lblLabels[1], 1800, 1620, 1500, 270);
    platform::placeTwips(txtPassword, 3360, 1560, 3600, 345);
    platform::placeTwips(cmdOK, 3360, 2520, 1740, 390);
    platform::placeTwips(cmdCancel, 5220, 2520, 1740, 390);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmLogin::~frmLogin()
{
    // The pointer is compared first, so deleting some other frmLogin leaves the default instance
    // in place.
    if (g_login == this) g_login = nullptr;
}

void frmLogin::load()
{
    // A second call does nothing, so the start-up sequence runs at most once per dialog.
    if (m_loaded) return;
    m_loaded = true;

    hide();
    if (!LogDiffUser) splashThenMainWindow();
    emit titleChosen(QStringLiteral("Corvane : Solo"));
    // This is set before close, so showForm, which runs after load, does not show a window that is
    // already closing.
    m_closedWhileLoading = true;
    close();
}

void frmLogin::splashThenMainWindow()
{
    frmSplash* splash = frmSplash::instance();
    splash->show();
    splash->repaint();
    const qint64 start = platform::desktop().elapsedMs();
    waitServingEvents(start, 3000);
    // The main window is asked for before the splash closes.
    emit mainWindowWanted();
    splash->close();
}

void frmLogin::showForm()
{
    load();
    if (!m_closedWhileLoading) show();
}

void frmLogin::showDialog()
{
    // Marks the window as loaded, so a later load call cannot run the start-up sequence and close
    // it.
    m_loaded = true;
    show();
    raise();
    activateWindow();
    txtUserName->setFocus();
}

void frmLogin::cmdOK_Click()
{
    bool found = false;
    QString caption;
    LoggedInUser user;
    // checked is false when the lambda did not run to its end. No wrong-password message and no
    // signal follow in that case.
    const bool checked = platform::guarded(this, lcCore(), QStringLiteral("The login could not be checked."), [&] {
        common::BusyCursor wait; // checking a password takes a moment, by design
        db::Connection connection = common::openConnection();
        db::Recordset rs = connection.openRecordset(core::statements::usersNamed(txtUserName->text()));
        // Names compare without regard to case (accented letters too), so
        // several users may answer to one name: the first whose password
        // matches logs in.
        for (; !rs.eof() && !found; rs.moveNext()) {
            // A stored value that is not a hash fails verify, and its row is skipped as if the
            // password were wrong.
            if (!core::passwords::verify(rs.text(QStringLiteral("UserPassword")), txtPassword->text())) continue;
            user.firstName = rs.value(QStringLiteral("UserFirstName"));
            user.middleName = rs.value(QStringLiteral("UserMiddleName"));
            user.lastName = rs.value(QStringLiteral("UserLastName"));
            user.securityId = rs.value(QStringLiteral("SecurityId"));
            // A level that is missing counts as 0; one beyond the 16-bit range
            // is held at its nearest end.
            user.level = qint16(std::clamp<qint64>(rs.value(QStringLiteral("UserLevel")).toLongLong(), -32768, 32767));
            caption = QStringLiteral("Corvane : ") + rs.text(QStringLiteral("UserFirstName")) + QLatin1Char(' ')
                + rs.text(QStringLiteral("UserMiddleName")) + QLatin1Char(' ') + rs.text(QStringLiteral("UserLastName"));
            found = true;
        }
        rs.close();
        connection.close();
    });
    if (!checked) return;
    if (!found) {
        platform::message(this, QStringLiteral("Incorrect user name and/or password"), platform::kProgramTitle);
        return;
    }
    // userLoggedIn goes out before the main window is shown and titled.
    emit userLoggedIn(user);
    if (!LogDiffUser) {
        // Hidden first, so the login boxes are not on screen during the three-second splash.
        hide();
        splashThenMainWindow();
    }
    emit titleChosen(caption);
    // Closing deletes the dialog through WA_DeleteOnClose, so the next call to instance() makes a
    // new one.
    close();
}

#include "core/frmLogin.h"

#include "core/MDIBaseForm.h"
#include "core/frmSplash.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
QPointer<frmLogin> g_login;

// Waits until `milliseconds` have passed on the desktop's monotonic clock
// since `start`, serving the window system all the while.
void waitServingEvents(qint64 start, qint64 milliseconds)
{
    QTimer tick;
    tick.start(15); // wakes the loop even when nothing else happens
    while (platform::desktop().elapsedMs() - start < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
} // namespace

frmLogin* frmLogin::instance()
{
    if (!g_login) g_login = new frmLogin;
    return g_login;
}

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Corvane Login"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(platform::twipsToPixels(7365), platform::twipsToPixels(3270));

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
    if (g_login == this) g_login = nullptr;
}

void frmLogin::load()
{
    if (m_loaded) return;
    m_loaded = true;

    hide();
    MDIBaseForm* main = MDIBaseForm::instance();
    if (!LogDiffUser) {
        frmSplash* splash = frmSplash::instance();
        splash->show();
        splash->repaint();
        const qint64 start = platform::desktop().elapsedMs();
        waitServingEvents(start, 3000);
        main->show();
        splash->close();
    }
    main->setWindowTitle(QStringLiteral("Corvane : Solo"));
    m_closedWhileLoading = true;
    close();
}

void frmLogin::showForm()
{
    load();
    if (!m_closedWhileLoading) show();
}

/*
 * Shows an options window with one tab, Password, whose boxes change the logged-in user's
 * password. The opener passes the user's key through setSecId. OK and Apply both run
 * changePassword, which checks the boxes, verifies the old password against the stored hash and
 * writes a new hash inside one transaction. Every refusal shows a message and empties all three
 * boxes. The window centres itself in the MDI workspace, or on the screen, on its first show only.
 */
#include "core/frmOptions.h"

#include "common/BusyCursor.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "core/Log.h"
#include "core/Passwords.h"
#include "core/Statements.h"
#include "db/Sql.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace common::controls;

frmOptions::frmOptions(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Corvane Options"));
    setSizeTwips(6150, 4920, Measure::Inside, Sizing::Fixed);

    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    platform::placeTwips(tbsOptions, 105, 120, 5940, 4200);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("picOptions_0"));
    // picOptions holds the pages in tab order, so index i in it matches tab i in tbsOptions_Click.
    picOptions << page;
    tbsOptions->addTab(page, QStringLiteral("Password"));
    tbsOptions->tabBar()->setTabData(0, QStringLiteral("PasswordGroup"));
    tbsOptions->setTabToolTip(0, QStringLiteral("Set Options for Group 1"));

    fraSample1 = frame(page, QStringLiteral("fraSample1"), QStringLiteral("Change Password"));
    Label1 = label(fraSample1, QStringLiteral("Label1"), QStringLiteral("Old Password"));
    txtOldPassword = textBox(fraSample1, QStringLiteral("txtOldPassword"));
    Label2 = label(fraSample1, QStringLiteral("Label2"), QStringLiteral("New Password"));
    txtNewPassword = textBox(fraSample1, QStringLiteral("txtNewPassword"));
    Label3 = label(fraSample1, QStringLiteral("Label3"), QStringLiteral("New Password Retyped"));
    txtNewPasswordRetyped = textBox(fraSample1, QStringLiteral("txtNewPasswordRetyped"));
    auto* grid = new QGridLayout(fraSample1);
    grid->setVerticalSpacing(platform::twipsToPixels(60));
    int row = 0;
    // Each caption sits on its own row above its box, giving rows 0 to 5 in a single column.
    for (auto [caption, box] : {std::pair{Label1, txtOldPassword}, std::pair{Label2, txtNewPassword},
                                std::pair{Label3, txtNewPasswordRetyped}}) {
        box->setEchoMode(QLineEdit::Password);
        caption->setBuddy(box);
        grid->addWidget(caption, row++, 0);
        grid->addWidget(box, row++, 0);
    }
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(fraSample1);
    pageLayout->addStretch(1);

    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdApply = button(this, QStringLiteral("cmdApply"), QStringLiteral("Apply"));
    platform::placeTwips(cmdOK, 2490, 4455, 1095, 375);
    platform::placeTwips(cmdCancel, 3720, 4455, 1095, 375);
    platform::placeTwips(cmdApply, 4950, 4455, 1095, 375);

    chainTabOrder({txtOldPassword, txtNewPassword, txtNewPasswordRetyped, cmdOK, cmdCancel, cmdApply});

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        changePassword();
        closeForm();
    });
    connect(cmdApply, &QPushButton::clicked, this, &frmOptions::changePassword);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::closeForm);
    connect(tbsOptions, &QTabWidget::currentChanged, this, &frmOptions::tbsOptions_Click);

    // Keys reach the window before its controls: Esc cancels, Ctrl+Tab
    // steps through the tabs.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // WidgetWithChildrenShortcut fires while focus is anywhere inside this window, and not while
    // it is in other windows.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Esc goes through the Cancel button's click, so it does exactly what Cancel does.
    connect(escape, &QShortcut::activated, cmdCancel, &QPushButton::click);
    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    nextTab->setContext(Qt::WidgetWithChildrenShortcut);
    connect(nextTab, &QShortcut::activated, this, &frmOptions::selectNextTab);

    // Run once here, so the pages' enabled state matches the first tab before any change.
    tbsOptions_Click();
}

frmOptions::~frmOptions() = default;

void frmOptions::setSecId(const QVariant& value)
{
    // An invalid or null value becomes empty, which changePassword refuses.
    m_secId = value.isValid() && !value.isNull() ? value.toString() : QString();
}

void frmOptions::showEvent(QShowEvent* event)
{
    common::ChildForm::showEvent(event);
    // Only the first show centres the window; a later show keeps it wherever it was moved.
    if (m_centred) return;
    m_centred = true;
    // The dialog opens in the middle of the main window's workspace (or of
    // the screen, on its own).
    if (QMdiSubWindow* frame = subWindow(); frame && frame->mdiArea()) {
        const QSize area = frame->mdiArea()->viewport()->size();
        // Clamped at 0, so a frame larger than the viewport stays at the top-left. Example: a
        // viewport 800 wide and a frame 500 wide give x = 150.
        frame->move(std::max(0, (area.width() - frame->width()) / 2), std::max(0, (area.height() - frame->height()) / 2));
    } else if (!subWindow()) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
}

void frmOptions::tbsOptions_Click()
{
    for (int i = 0; i < picOptions.size(); ++i) picOptions[i]->setEnabled(i == tbsOptions->currentIndex());
}

void frmOptions::selectNextTab()
{
    const int next = tbsOptions->currentIndex() + 1;
    // Wraps from the last tab to the first. With the single tab, the index stays 0.
    tbsOptions->setCurrentIndex(next < tbsOptions->count() ? next : 0);
}

void frmOptions::refuse(const QString& text)
{
    platform::message(this, text, platform::kProgramTitle);
    // Every refusal empties all three boxes, so the user types everything again.
    txtOldPassword->clear();
    txtNewPassword->clear();
    txtNewPasswordRetyped->clear();
}

bool frmOptions::changePassword()
{
    const QString oldPassword = txtOldPassword->text();
    const QString newPassword = txtNewPassword->text();
    // These checks run before the database is touched, in this order, and stop at the first that
    // fails.
    if (oldPassword.isEmpty()) {
        refuse(QStringLiteral("You must supply your old password"));
        return false;
    }
    // Comparing the typed texts is enough here; the stored hash is checked later.
    if (oldPassword == newPassword) {
        refuse(QStringLiteral("The new password cannot match the old password"));
        return false;
    }
    if (newPassword != txtNewPasswordRetyped->text()) {
        refuse(QStringLiteral("Passwords do not match"));
        return false;
    }
    // A blank or spaces-only key means no user is logged in.
    if (m_secId.trimmed().isEmpty()) {
        refuse(QStringLiteral("No user is logged in, so there is no password to change."));
        return false;
    }

    // Changed is the starting value. The switch reads outcome only when guarded returned true.
    enum class Outcome { Changed, NoSuchUser, WrongOldPassword } outcome = Outcome::Changed;
    const bool ran = platform::guarded(this, lcCore(), QStringLiteral("The password could not be changed."), [&] {
        // Converted before anything is opened, so a bad key fails before any hashing.
        const qint64 id = db::wholeNumber(m_secId, QStringLiteral("The user key")).toLongLong();
        common::BusyCursor wait; // hashing takes a moment, by design
        // Hashed before the connection and the transaction open, so the lock is not held while the
        // slow hash runs.
        const QString newHash = core::passwords::hash(newPassword);
        db::Connection connection = common::openConnection();
        {
            // The old password is checked and the new one written under one
            // lock, so a change made meanwhile elsewhere is not overwritten.
            db::Transaction transaction(connection);
            db::Recordset rs = connection.openRecordset(core::statements::userForPasswordChange(id));
            if (rs.eof())
                outcome = Outcome::NoSuchUser;
            else if (!core::passwords::verify(rs.text(QStringLiteral("UserPassword")), oldPassword))
                outcome = Outcome::WrongOldPassword;
            else {
                rs.setValue(QStringLiteral("UserPassword"), newHash);
                rs.update();
                // Only this branch commits; the other outcomes leave the block without committing.
                transaction.commit();
            }
            rs.close();
        }
        // The transaction's scope has already ended when the connection closes.
        connection.close();
    });
    // When the lambda fails, refuse is not called, so the boxes keep their text.
    if (!ran) return false;
    switch (outcome) {
    case Outcome::NoSuchUser:
        refuse(QStringLiteral("The user was not found, so the password was not changed."));
        return false;
    case Outcome::WrongOldPassword:
        refuse(QStringLiteral("The old password is not correct, so the password was not changed."));
        return false;
    case Outcome::Changed:
        break;
    }
    platform::message(this, QStringLiteral("Your password has been changed"), platform::kProgramTitle);
    return true;
}

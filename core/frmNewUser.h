#pragma once

#include "common/ChildForm.h"
#include "core/Randomizer.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace common {
class EditedRow;
}

// The user window: adds a user, or edits one when the opener sets UserId.
// Passwords are stored only as salted hashes; edit mode shows none and
// changes neither the user name nor the password. Edit mode writes only the
// names changed here, and asks before it stores over one changed elsewhere
// since the window loaded it.
class frmNewUser : public common::ChildForm {
    Q_OBJECT
public:
    explicit frmNewUser(QWidget* parent = nullptr);
    ~frmNewUser() override;

    // The SecurityId of the user to edit; empty means add mode. Set before
    // the window loads.
    QString UserId;

    QGroupBox* Frame1 = nullptr;
    QLabel* lblFirstName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLabel* lblMiddleName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLabel* lblLastName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLabel* lblEMailAddress = nullptr;
    QLineEdit* txtEMailAddress = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* lblPasswordRedtyped = nullptr;
    QLineEdit* txtPasswordRetypes = nullptr;
    // Empty until a password is generated; then it shows that password.
    QLabel* lblGeneratedPassword = nullptr;
    QPushButton* CmdUserName = nullptr;
    QPushButton* CmdPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdCancel = nullptr;

    // A number from 1 to 9000 as text, with letters of the last name
    // inserted after some of its characters: at least one and at most as
    // many as the number has digits. A plain number when the last name is
    // empty.
    static QString generatedPassword(core::Randomizer& random, const QString& lastName);

protected:
    void load() override;

private:
    void cmdOK_Click();
    void CmdUserName_Click();
    void CmdPassword_Click();
    void cmdClear_Click();
    void addUser();
    bool updateUser();
    // The text boxes in the window's order, each with the column it is
    // written to when a user is added (empty: none).
    QList<QLineEdit*> textBoxes() const;

    QString FormMode;
    // The names and the e-mail address as edit mode shows them.
    std::unique_ptr<common::EditedRow> m_user;
};

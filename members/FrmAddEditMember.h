#pragma once

#include "common/ChildForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The new-member window: a member's personal data, employer and interests,
// stored together by one Save, after which the window closes. It only adds
// members; a stored member is changed in the member record window.
class FrmAddEditMember : public common::ChildForm {
    Q_OBJECT
public:
    explicit FrmAddEditMember(QWidget* parent = nullptr);
    ~FrmAddEditMember() override;

    QTabWidget* SSTab1 = nullptr;

    // Member Information
    QGroupBox* fraMember = nullptr;
    QLineEdit* txtMemberFirstName = nullptr;
    QLineEdit* txtMemberMiddleName = nullptr;
    QLineEdit* txtMemberLastName = nullptr;
    QLineEdit* txtMemberAddressOne = nullptr;
    QLineEdit* txtMemberAddressTwo = nullptr;
    QLineEdit* txtCity = nullptr;
    QComboBox* LstState = nullptr;
    QLineEdit* txtMemberZip = nullptr;
    QLineEdit* txtMemberHomePhone = nullptr;
    QLineEdit* txtMemberCellPhone = nullptr;
    QLineEdit* txtMemberWorkExtension = nullptr;
    QLineEdit* txtMemberEmail = nullptr;

    // Employer Information
    QGroupBox* fraEmployer = nullptr;
    QLineEdit* txtEmployerName = nullptr;
    QLineEdit* txtEmployerAddressOne = nullptr;
    QLineEdit* txtEmployerAddressTwo = nullptr;
    QLineEdit* txtEmployerCity = nullptr;
    QComboBox* LstEmployerState = nullptr;
    QLineEdit* txtEmployerZip = nullptr;
    QLineEdit* txtEmployerMainPhone = nullptr;
    QLineEdit* txtEmployerExtension = nullptr;
    QLineEdit* txtEmployerCellPhone = nullptr;
    QLineEdit* txtEmployerEmail = nullptr;

    // Interest: the list, or the entry boxes in its place.
    QGroupBox* fraInterest = nullptr;
    QTreeWidget* lstInterest = nullptr;
    QLabel* lblInterest = nullptr;
    QLineEdit* txtInterest = nullptr;
    QLabel* lblInterestDescription = nullptr;
    QPlainTextEdit* txtInterestDescription = nullptr;
    QPushButton* cmdAddInterest = nullptr;
    QPushButton* CMdInterestCancel = nullptr;

    QPushButton* Command1 = nullptr; // "Save"
    QPushButton* Command2 = nullptr; // "Close"

private:
    QGroupBox* addTab(const QString& caption, const QString& frameName, const QString& frameCaption);
    void cmdAddInterest_Click();
    // Back to the list; the entry boxes are emptied.
    void showInterestList();
    void showInterestEntry();
    void Command1_Click();

    // The new member's key, once the member row is written.
    QString m_memberId;
};

// A window that nothing in the program opens: a frame for one interest with
// "Add", which does nothing, and "Cancel", which closes it.
class frmAddInterest : public common::ChildForm {
    Q_OBJECT
public:
    explicit frmAddInterest(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtInterestName = nullptr;
    QPlainTextEdit* txtInterestDescription = nullptr;
    QPushButton* Command1 = nullptr; // "Add"
    QPushButton* Command2 = nullptr; // "Cancel"
};

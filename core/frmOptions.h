#pragma once

#include "common/ChildForm.h"

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The options dialog. Its one page, "Password", replaces the password of
// the user SecId, once the old password matches the stored one.
class frmOptions : public common::ChildForm {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);
    ~frmOptions() override;

    // The SecurityId of the user whose password changes.
    QString SecId() const { return m_secId; }
    void setSecId(const QVariant& value);

    QTabWidget* tbsOptions = nullptr;
    // One page per tab: page i belongs to the tab at index i.
    QList<QWidget*> picOptions;
    QGroupBox* fraSample1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtOldPassword = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtNewPassword = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtNewPasswordRetyped = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Changes the password; false when a check refused it or it failed.
    bool changePassword();
    // Says why the change was refused and empties the three boxes.
    void refuse(const QString& text);
    // Enables the page of the selected tab only.
    void tbsOptions_Click();
    // Ctrl+Tab: the next tab, or the first after the last.
    void selectNextTab();

    QString m_secId;
    bool m_centred = false;
};

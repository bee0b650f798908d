#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login window: the first window loaded when the program starts. Its
// load step is the start-up sequence, during which it never becomes visible.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    // The default instance, made on first use.
    static frmLogin* instance();
    // The default instance when there is one, else nullptr.
    static frmLogin* existingInstance();

    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    // True when opened by "Login as Different User" rather than at start-up:
    // the load then skips the splash and the showing of the main window.
    bool LogDiffUser = false;

    QLabel* imgBackground = nullptr;
    QLabel* lblLabels[2] = {nullptr, nullptr};
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Loads the window, which runs the start-up sequence.
    void load();
    // Shows the window as an opener does: it loads first, and a window that
    // closed itself while loading is not shown.
    void showForm();
    // Shows the login dialog itself, without the start-up sequence of its
    // load: the user types a name and a password and presses OK.
    void showDialog();

private:
    // OK: logs in the user whose name (without regard to case) and password
    // (with regard to case) were typed, or says that they are wrong.
    void cmdOK_Click();
    // Shows the splash for three seconds, then the main window.
    void splashThenMainWindow();

    bool m_loaded = false;
    bool m_closedWhileLoading = false;
};

#pragma once

#include <QDialog>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

// The user a login found: the stored names and key as they are (null where
// the row holds none) and the level, held within the 16-bit range.
struct LoggedInUser {
    QVariant firstName;
    QVariant middleName;
    QVariant lastName;
    QVariant securityId;
    qint16 level = 0;
};

// The login window: the first window loaded when the program starts. Its
// load step is the start-up sequence, during which it never becomes visible.
// It knows no other window: what it decides for the main window (to show
// it, its title, the user who logged in) goes out through its signals.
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

signals:
    // The start-up's wait is over: the main window shows.
    void mainWindowWanted();
    // The main window's title.
    void titleChosen(const QString& title);
    // A user logged in.
    void userLoggedIn(const LoggedInUser& user);

private:
    // OK: logs in the user whose name (without regard to case) and password
    // (with regard to case) were typed, or says that they are wrong.
    void cmdOK_Click();
    // Shows the splash for three seconds, then the main window.
    void splashThenMainWindow();

    bool m_loaded = false;
    bool m_closedWhileLoading = false;
};

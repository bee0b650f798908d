#pragma once

#include <QMainWindow>
#include <QString>
#include <QVariant>

class frmLogin;
struct LoggedInUser;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScreen;
class QStatusBar;
class QToolBar;

// The program's one main window: it holds every other window as a child
// window, carries the menus, the toolbar, the status bar and the current
// user. Closing it ends the run and empties the "temp" folder.
class MDIBaseForm : public QMainWindow {
    Q_OBJECT
public:
    // The default instance, made on first use.
    static MDIBaseForm* instance();
    // The default instance when there is one, else nullptr.
    static MDIBaseForm* existingInstance();

    explicit MDIBaseForm(QWidget* parent = nullptr);
    ~MDIBaseForm() override;

    // The login window's default instance, its decisions taken by the
    // default main window (made now, unseen until the login shows it).
    static frmLogin* loginWindow();
    // Takes what this login decides: to show this window, its title, the
    // user who logged in.
    void listenTo(frmLogin* login);

    // The current user's level (passed on by "Member Explorer").
    qint16 UserLevel = 0;
    // Set by the record view when it is activated; read by nothing.
    QString PersonalInformationId;

    // The current user's names and key. A setter takes a column value as it
    // comes; a missing middle name is kept as a single blank.
    QString UFirstName() const { return m_firstName; }
    void setUFirstName(const QVariant& value);
    QString UMiddleName() const { return m_middleName; }
    void setUMiddleName(const QVariant& value);
    QString ULastName() const { return m_lastName; }
    void setULastName(const QVariant& value);
    QString UserId() const { return m_userId; }
    void setUserId(const QVariant& value);
    // The user a login found becomes the current user.
    void logIn(const LoggedInUser& user);

    QMdiArea* mdiArea() const { return m_mdiArea; }

    // What every resize does, given the window's new size in twips: the
    // first one sets the baseline; later ones scale the window's own
    // controls by new size / baseline and take the new size as baseline.
    void handleResize(int widthTwips, int heightTwips);

public slots:
    // Every window the program opens has its opener here, also those whose
    // menu entries are hidden, so that every window can be reached.

    // The toolbar's buttons, by key: "Phone" and "Find".
    void Toolbar1_ButtonClick(const QString& key);
    void MnuNewClient_Click();
    void MnuExplorer_Click();
    void mnuNewEvent_Click();
    void mnuEventExplorer_Click();
    void mnuDifferentUser_Click();
    void mnuWhoAmI_Click();
    // "New User" and "Add New User": the user window in add mode.
    void mnuNewUser_Click();
    void mnuAddNewUser_Click();
    // The user window for the user with this SecurityId; an empty text
    // opens it in add mode.
    void openUserWindow(const QString& userId);
    // "Options": the password dialog for the current user.
    void MnuOptions_Click();
    // The login dialog itself, for logging in as another user while the
    // program runs.
    void openLoginDialog();
    // The tip of the day (it stays away when the user switched it off).
    void openTipOfTheDay();
    // Tools > "Document Library": the library in edit mode.
    void mnuDoc_Click();
    // A fresh record view with these members set, shown: "New" with key 0
    // enters a new client record, an empty mode shows the record with that key.
    void openClientRecord(QString personalName, QString mode, qlonglong personalInformationId);
    // The member's interest window, which no menu offers.
    void openAddInterest();
    // Tools > "Database/Form Editor": a new record layout designer.
    void mnuDatabaseEditor_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void load();
    void centreOnScreen(const QScreen* screen);
    void growToShow(QWidget* child);
    // Shows a window that is larger than the workspace whole, top left.
    void showWhole(QMdiSubWindow* frame);
    void fitInWorkspace(QWidget* child);
    void unload();
    void fillWindowsMenu();

    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolbar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QMenu* m_windowsMenu = nullptr;
    bool m_loaded = false;
    bool m_unloaded = false;

    QString m_firstName;
    QString m_middleName;
    QString m_lastName;
    QString m_userId;

    // The size at the last resize taken as the baseline, in twips.
    int OldWidth = 0;
    int OldHeight = 0;
};

/*
 * The program's main window. It keeps its default instance in a guarded pointer and builds the
 * menus, toolbar, status bar and workspace once. Only the default instance hands its workspace and
 * oversized-window handler to common. Its first show empties "temp/Search" and opens the member
 * explorer. Closing it closes the child windows and then empties "temp". Resizes are measured in
 * twips and scale its controls against the previous size. The command slots each open a window
 * through platform::openingWindows or platform::guarded and common::showNew.
 */
#include "core/MDIBaseForm.h"

#include "common/Artwork.h"
#include "common/ChildForm.h"
#include "common/Module1.h"
#include "common/StoredFiles.h"
#include "core/Log.h"
#include "core/frmLogin.h"
#include "core/frmNewUser.h"
#include "core/frmOptions.h"
#include "core/frmTip.h"
#include "events/FrmAddEvent.h"
#include "events/FrmEventExplorer.h"
#include "members/FrmAddEditMember.h"
#include "members/FrmDataBaseExplorer.h"
#include "members/frmFindInfo.h"
#include "members/frmMeeting.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"
#include "records/DatabaseGenerator.h"
#include "records/DisplayInformation.h"
#include "records/frmDocumentExp.h"

#include <algorithm>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {
// A QPointer, so it becomes null by itself when the default window is deleted (it deletes itself
// on close); the destructor also clears it.
QPointer<MDIBaseForm> g_instance;
} // namespace

MDIBaseForm* MDIBaseForm::instance()
{
    // Made on demand: after the default window has been deleted, the next call builds a fresh one,
    // which registers itself in its constructor.
    if (!g_instance) g_instance = new MDIBaseForm;
    return g_instance;
}

MDIBaseForm* MDIBaseForm::existingInstance() { return g_instance; }

frmLogin* MDIBaseForm::loginWindow()
{
    // Calling instance() here builds the main window, unseen, if there is none yet, so the login
    // always has a window to show.
    frmLogin* login = frmLogin::instance();
    instance()->listenTo(login);
    return login;
}

void MDIBaseForm::listenTo(frmLogin* login)
{
    // Qt::UniqueConnection lets loginWindow() run for every login without a signal reaching the
    // same slot twice.
    connect(login, &frmLogin::mainWindowWanted, this, &QWidget::show, Qt::UniqueConnection);
    connect(login, &frmLogin::titleChosen, this, &QWidget::setWindowTitle, Qt::UniqueConnection);
    connect(login, &frmLogin::userLoggedIn, this, &MDIBaseForm::logIn, Qt::UniqueConnection);
}

void MDIBaseForm::logIn(const LoggedInUser& user)
{
    // Each name goes through its setter, so a null column becomes empty text and a null middle
    // name becomes a single blank.
    setUFirstName(user.firstName);
    setUMiddleName(user.middleName);
    setULastName(user.lastName);
    setUserId(user.securityId);
    UserLevel = user.level;
}

MDIBaseForm::MDIBaseForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIBaseForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Corvane"));
    setWindowIcon(common::artwork::windowIcon());
    // The first main window built becomes the default, even one built directly rather than through
    // instance(); later ones never replace it.
    if (!g_instance) g_instance = this;

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setBackground(QBrush(common::artwork::workspaceBackground()));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window that closes hands the front to the one used before it (the
    // member's window a note was saved from, the explorer an event was
    // opened from), not to the oldest window.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdiArea);
    // Only the default window registers its workspace and handler with common, so a second main
    // window takes neither over.
    if (g_instance == this) {
        common::setWorkspace(m_mdiArea);
        // The handler captures this; the destructor clears it, so it is never called on a deleted
        // window.
        common::setOversizedWindowHandler([this](QMdiSubWindow* frame) { showWhole(frame); });
    }

    buildMenus();
    buildToolbar();

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    auto* panel = new QLabel(m_statusBar);
    panel->setObjectName(QStringLiteral("StatusBar1Panel1"));
    // 1440 twips is one inch.
    panel->setMinimumWidth(platform::twipsToPixels(1440));
    m_statusBar->addWidget(panel);
    setStatusBar(m_statusBar);

    // A client area of 11880 x 8310 twips below the menu bar (toolbar,
    // workspace and status bar), centred on the screen.
    resize(platform::twipsToPixels(11880), platform::twipsToPixels(8310) + menuBar()->sizeHint().height());
    // Centred now on the primary screen; showEvent centres it again once the frame's real size is
    // known.
    centreOnScreen(QGuiApplication::primaryScreen());
}

void MDIBaseForm::centreOnScreen(const QScreen* screen)
{
    // Without a screen the window stays where it is.
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Centres the outer frame: an available area of 1920 x 1040 at (0, 0) has its centre at (959,
    // 519), so an 800 x 600 frame moves to (559, 219).
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

MDIBaseForm::~MDIBaseForm()
{
    // Only the default window clears the shared pointer and handler, so closing another window
    // leaves them in place.
    if (g_instance == this) {
        g_instance = nullptr;
        common::setOversizedWindowHandler({});
    }
}

void MDIBaseForm::buildMenus()
{
    // A null handler leaves triggered unconnected so that the caller can connect it itself, as
    // "Exit" does.
    auto action = [this](QMenu* menu, const char* name, const QString& caption, bool visible,
                         void (MDIBaseForm::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setVisible(visible);
        if (handler) connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        QAction* a = menu->addSeparator();
        a->setObjectName(QLatin1String(name));
    };
    // A null parent adds the menu to the menu bar. Visibility is set on the menu's action, so a
    // hidden menu is still built with all its entries connected.
    auto menu = [this](QMenu* parent, const char* name, const QString& caption, bool visible) {
        QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        m->menuAction()->setVisible(visible);
        return m;
    };

    QMenu* file = menu(nullptr, "mnuFile", QStringLiteral("File"), true);
    action(file, "mnuNewUser", QStringLiteral("New User"), false, &MDIBaseForm::mnuNewUser_Click);
    action(file, "MnuNewClient", QStringLiteral("New Member"), true, &MDIBaseForm::MnuNewClient_Click);
    action(file, "MnuExplorer", QStringLiteral("Member Explorer"), true, &MDIBaseForm::MnuExplorer_Click);
    separator(file, "mnuSep4");
    action(file, "mnuNewEvent", QStringLiteral("New Event"), true, &MDIBaseForm::mnuNewEvent_Click);
    action(file, "mnuEventExplorer", QStringLiteral("Event Explorer"), true, &MDIBaseForm::mnuEventExplorer_Click);
    separator(file, "mnuSep");
    action(file, "mnuDifferentUser", QStringLiteral("Login as Different User"), false,
           &MDIBaseForm::mnuDifferentUser_Click);
    // Exit closes the window, so closeEvent empties "temp" as any other close does.
    QAction* exit = action(file, "mnuExit", QStringLiteral("Exit"), true, nullptr);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // The whole Tools menu is hidden, even though most of its entries are visible.
    QMenu* tools = menu(nullptr, "mnuAdministrator", QStringLiteral("Tools"), false);
    action(tools, "mnuDoc", QStringLiteral("Document Library"), false, &MDIBaseForm::mnuDoc_Click);
    separator(tools, "sepMenu");
    action(tools, "mnuDatabaseEditor", QStringLiteral("Database/Form Editor"), true,
           &MDIBaseForm::mnuDatabaseEditor_Click);
    separator(tools, "mnusep1");
    action(tools, "MnuOptions", QStringLiteral("Options"), true, &MDIBaseForm::MnuOptions_Click);
    QMenu* admin = menu(tools, "mnuAdmin", QStringLiteral("Administrative"), true);
    action(admin, "mnuAddNewUser", QStringLiteral("Add New User"), true, &MDIBaseForm::mnuAddNewUser_Click);

    // The open child windows, listed anew each time the menu opens.
    m_windowsMenu = menu(nullptr, "mnuWindows", QStringLiteral("Windows"), true);
    connect(m_windowsMenu, &QMenu::aboutToShow, this, &MDIBaseForm::fillWindowsMenu);

    QMenu* help = menu(nullptr, "mnuHelp", QStringLiteral("Help"), false);
    action(help, "mnuWhoAmI", QStringLiteral("Who Am I"), true, &MDIBaseForm::mnuWhoAmI_Click);
}

void MDIBaseForm::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // The key serves as the action's object name, its data and the argument to
    // Toolbar1_ButtonClick; the lambda copies it.
    auto button = [this](const QString& key, const QIcon& icon, const QString& tip) {
        QAction* a = m_toolbar->addAction(icon, QString());
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    };
    button(QStringLiteral("Phone"), common::artwork::phoneIcon(), QStringLiteral("Telephone Conference"));
    button(QStringLiteral("Find"), common::artwork::findIcon(), QStringLiteral("Find"));
}

void MDIBaseForm::fillWindowsMenu()
{
    // clear() deletes the actions the menu made last time, so each opening starts from the current
    // window list.
    m_windowsMenu->clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    int number = 0;
    for (QMdiSubWindow* w : windows) {
        ++number;
        // Only numbers 1 to 9 get an "&" mnemonic, as one digit: the third window, titled "Notes",
        // reads "&3 Notes", and the tenth reads "10 ...".
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(w->windowTitle())
                                         : QStringLiteral("%1 %2").arg(number).arg(w->windowTitle());
        QAction* a = m_windowsMenu->addAction(text);
        a->setCheckable(true);
        a->setChecked(w == m_mdiArea->activeSubWindow());
        // A window that closes while the menu is open leaves the pointer null, and its entry then
        // does nothing.
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w) m_mdiArea->setActiveSubWindow(w);
        });
    }
}

// ---------------------------------------------------------------- current user

namespace {
// Invalid and null values both give empty text.
QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }
} // namespace

void MDIBaseForm::setUFirstName(const QVariant& value) { m_firstName = textOf(value); }
void MDIBaseForm::setUMiddleName(const QVariant& value)
{
    m_middleName = value.isValid() && !value.isNull() ? value.toString() : QStringLiteral(" ");
}
void MDIBaseForm::setULastName(const QVariant& value) { m_lastName = textOf(value); }
void MDIBaseForm::setUserId(const QVariant& value) { m_userId = textOf(value); }

// ---------------------------------------------------------------- load, unload, resize

void MDIBaseForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent comes with every show; the flag makes load() and the recentring run only the first
    // time.
    if (!m_loaded) {
        m_loaded = true;
        // The window's frame is known once it shows: centred with it.
        QTimer::singleShot(0, this, [this] { centreOnScreen(screen()); });
        load();
    }
}

void MDIBaseForm::load()
{
    // A search ended from outside (the program killed) left its copy behind.
    storedfiles::emptyScratchFolder(storedfiles::Scratch::Search, lcCore());
    platform::guarded(this, lcCore(), QStringLiteral("The member explorer could not be opened."), [this] {
        // The startup explorer is fitted to the workspace like the one from the menu, but it is
        // not given UserLevel, so it keeps its default.
        fitInWorkspace(common::showNew(std::make_unique<FrmDataBaseExplorer>())->subWindow());
    });
}

void MDIBaseForm::growToShow(QWidget* child)
{
    if (!child) return;
    // A window of one fixed size larger than the workspace (the search
    // window, the record view, the designer): grow (as far as the screen
    // allows) so it shows whole, inside the workspace's own frame.
    const QSize missing =
        (child->frameGeometry().size() - m_mdiArea->contentsRect().size()).expandedTo(QSize(0, 0));
    if (missing.width() == 0 && missing.height() == 0) return;
    // A few pixels more: growing scales the workspace's font with the other
    // controls, which can make the child's title bar a pixel taller.
    QSize wanted = size() + missing + QSize(missing.width() > 0 ? 4 : 0, missing.height() > 0 ? 4 : 0);
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize decoration = frameGeometry().size() - size();
        // The decoration is the frame's size minus the client size; bounding by the available area
        // minus it keeps the whole frame on screen.
        wanted = wanted.boundedTo(area.size() - decoration);
        resize(wanted);
        // It stays where the user put it, moved only as far as it must to
        // stay on the screen.
        const QSize outer = wanted + decoration;
        const QPoint at = frameGeometry().topLeft();
        // Because outer is at most the area's size, the upper bound never falls below the lower
        // one. In an area whose left is 0 and right is 1919, a frame 1000 wide at x 1200 moves to
        // x 920.
        move(std::clamp(at.x(), area.left(), area.right() + 1 - outer.width()),
             std::clamp(at.y(), area.top(), area.bottom() + 1 - outer.height()));
    } else {
        // Without a screen the window only grows; nothing bounds it and it does not move.
        resize(wanted);
    }
}

void MDIBaseForm::fitInWorkspace(QWidget* child)
{
    if (!child) return;
    // A window that lays itself out anew when resized opens no larger than
    // the workspace shows, rather than behind scroll bars.
    const QSize room = m_mdiArea->contentsRect().size();
    // A 1000 x 500 child in an 800 x 600 workspace becomes 800 x 500; a child that already fits is
    // left untouched.
    const QSize size = child->size().boundedTo(room);
    if (size == child->size()) return;
    child->resize(size);
    // Each axis whose far edge would now lie past the workspace goes back to 0; the other keeps
    // its position.
    child->move(child->pos().x() + child->width() > room.width() ? 0 : child->pos().x(),
                child->pos().y() + child->height() > room.height() ? 0 : child->pos().y());
}

void MDIBaseForm::showWhole(QMdiSubWindow* frame)
{
    // A window larger than the workspace: the main window grows once the
    // window's frame has taken its final size, and the window goes top left.
    QTimer::singleShot(0, this, [this, frame = QPointer<QMdiSubWindow>(frame)] {
        if (!frame) return;
        growToShow(frame);
        frame->move(0, 0);
    });
}

void MDIBaseForm::closeEvent(QCloseEvent* event)
{
    // The child windows get their close events before "temp" is emptied.
    m_mdiArea->closeAllSubWindows();
    unload();
    event->accept();
}

void MDIBaseForm::unload()
{
    // "temp" is emptied at most once per window, however many close events arrive.
    if (m_unloaded) return;
    m_unloaded = true;
    storedfiles::emptyScratchFolder(storedfiles::Scratch::Temp, lcCore());
}

void MDIBaseForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Pixels are converted to twips and truncated to whole twips before scaling.
    handleResize(int(platform::pixelsToTwips(this->width())), int(platform::pixelsToTwips(this->height())));
}

void MDIBaseForm::handleResize(int width, int height)
{
    // The flag lives in Module1, not in this window: only while it is unset does a resize store
    // the baseline without scaling.
    if (!Module1::FirstResizeDone) {
        Module1::FirstResizeDone = true;
        OldWidth = width;
        OldHeight = height;
        return;
    }
    Module1::ResizeFormItself = false;
    // A baseline of 0 gives no ratio: the controls stay as they are.
    if (OldWidth != 0 && OldHeight != 0) {
        platform::silently(lcCore(), [&] {
            // A baseline of 11880 x 8310 twips resized to 14256 x 8310 gives ratios of 1.2 and
            // 1.0.
            Module1::ResizeControls(float(width) / float(OldWidth), float(height) / float(OldHeight), this);
        });
    }
    // The new size becomes the baseline even when nothing was scaled, so each ratio is against the
    // previous resize.
    OldHeight = height;
    OldWidth = width;
}

// ---------------------------------------------------------------- commands

void MDIBaseForm::Toolbar1_ButtonClick(const QString& key)
{
    // Keys compare exactly; any other key does nothing.
    if (key == QLatin1String("Phone")) {
        // The note window opens with AddView true, unlike the read-only note opened from a record
        // view's meeting.
        platform::guarded(this, lcCore(), QStringLiteral("The note window could not be opened."), [] {
            auto note = std::make_unique<frmMeeting>();
            note->AddView = true;
            common::showNew(std::move(note));
        });
    } else if (key == QLatin1String("Find")) {
        platform::guarded(this, lcCore(), QStringLiteral("The search window could not be opened."), [this] {
            auto search = std::make_unique<frmFindInfo>();
            search->MemberId = QString();
            common::showNew(std::move(search));
        });
    }
}

void MDIBaseForm::MnuNewClient_Click()
{
    platform::openingWindows(this, lcCore(), [] { common::showNew(std::make_unique<FrmAddEditMember>()); });
}

void MDIBaseForm::MnuExplorer_Click()
{
    platform::openingWindows(this, lcCore(), [this] {
        auto explorer = std::make_unique<FrmDataBaseExplorer>();
        // Only this explorer receives the current user's level.
        explorer->UserLevel = UserLevel;
        fitInWorkspace(common::showNew(std::move(explorer))->subWindow());
    });
}

void MDIBaseForm::mnuNewEvent_Click()
{
    // New Event reuses FrmAddEvent's default instance rather than making a window each time.
    platform::openingWindows(this, lcCore(), [] { FrmAddEvent::defaultInstance()->showChild(); });
}

void MDIBaseForm::mnuEventExplorer_Click()
{
    platform::openingWindows(this, lcCore(), [this] {
        fitInWorkspace(common::showNew(std::make_unique<FrmEventExplorer>())->subWindow());
    });
}

void MDIBaseForm::mnuDifferentUser_Click()
{
    platform::openingWindows(this, lcCore(), [] {
        frmLogin* login = loginWindow();
        login->LogDiffUser = true;
        // Shown as an ordinary window; openLoginDialog shows the same login as an
        // application-modal dialog.
        login->showForm();
    });
}

void MDIBaseForm::openAddInterest()
{
    platform::openingWindows(this, lcCore(), [] { common::showNew(std::make_unique<frmAddInterest>()); });
}

void MDIBaseForm::mnuWhoAmI_Click()
{
    // The message shows the user's key, not their name.
    platform::message(this, UserId(), platform::kProgramTitle);
}

void MDIBaseForm::mnuNewUser_Click() { openUserWindow(QString()); }

// Same as "New User": an empty id opens the user window in add mode.
void MDIBaseForm::mnuAddNewUser_Click() { openUserWindow(QString()); }

void MDIBaseForm::openUserWindow(const QString& userId)
{
    platform::openingWindows(this, lcCore(), [&] {
        auto window = std::make_unique<frmNewUser>();
        window->UserId = userId;
        common::showNew(std::move(window));
    });
}

void MDIBaseForm::MnuOptions_Click()
{
    platform::openingWindows(this, lcCore(), [this] {
        auto options = std::make_unique<frmOptions>();
        // The options window works on the current user's key.
        options->setSecId(UserId());
        common::showNew(std::move(options));
    });
}

void MDIBaseForm::openLoginDialog()
{
    platform::openingWindows(this, lcCore(), [] {
        frmLogin* login = loginWindow();
        login->LogDiffUser = true;
        login->setWindowModality(Qt::ApplicationModal);
        login->showDialog();
    });
}

void MDIBaseForm::openTipOfTheDay()
{
    platform::openingWindows(this, lcCore(), [] { frmTip::instance()->showForm(); });
}

void MDIBaseForm::mnuDoc_Click()
{
    platform::openingWindows(this, lcCore(), [] {
        auto library = std::make_unique<frmDocumentExp>();
        // adminFunction true opens the library in edit mode.
        library->adminFunction = true;
        common::showNew(std::move(library));
    });
}

void MDIBaseForm::openClientRecord(QString personalName, QString mode, qlonglong personalInformationId)
{
    platform::openingWindows(this, lcCore(), [&] {
        auto record = std::make_unique<DisplayInformation>();
        record->PersonalInformationId = personalInformationId;
        record->PersonalName = personalName;
        record->Mode = mode;
        // The record view names its record here whenever it becomes active.
        connect(record.get(), &DisplayInformation::activated, this,
                [this](const QString& key) { PersonalInformationId = key; });
        // A meeting double-clicked on its list opens read-only in a note window.
        connect(record.get(), &DisplayInformation::meetingViewRequested, this, [this](const MeetingNote& meeting) {
            // The meeting signal arrives after openingWindows has returned, so the note is opened
            // under its own guard; AddView false makes it a read-only view of the meeting's
            // fields.
            platform::guarded(this, lcCore(), QStringLiteral("The note could not be opened."), [&] {
                auto note = std::make_unique<frmMeeting>();
                note->AddView = false;
                note->EventDate = meeting.EventDate;
                note->EventType = meeting.EventType;
                note->EventStartTime = meeting.EventStartTime;
                note->EventEndTime = meeting.EventEndTime;
                note->EventPurpose = meeting.EventPurpose;
                note->EventCategory = meeting.EventCategory;
                note->EventNotes = meeting.EventNotes;
                note->setCaption(QStringLiteral("View Event"));
                common::showNew(std::move(note));
            });
        });
        // Connected before it shows, so an activation during its first show already reaches this
        // window.
        common::showNew(std::move(record));
    });
}

void MDIBaseForm::mnuDatabaseEditor_Click()
{
    platform::openingWindows(this, lcCore(), [this] {
        // Each click opens a new designer, with no reuse of an earlier one.
        common::showNew(std::make_unique<DatabaseGenerator>());
    });
}

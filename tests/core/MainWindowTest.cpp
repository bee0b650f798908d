#include "common/ChildForm.h"
#include "core/MDIBaseForm.h"
#include "tests/support/Layout.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

using namespace testing_support;

namespace {

using MainWindowTest = EnvTest;

TEST_F(MainWindowTest, MenusHaveTheirCaptionsAndOnlyFileAndWindowsShow)
{
    MDIBaseForm* main = env.mainWindow();
    const struct {
        const char* name;
        const char* caption;
        bool visible;
    } entries[] = {
        {"mnuFile", "File", true},
        {"mnuNewUser", "New User", false},
        {"MnuNewClient", "New Member", true},
        {"MnuExplorer", "Member Explorer", true},
        {"mnuSep4", "", true},
        {"mnuNewEvent", "New Event", true},
        {"mnuEventExplorer", "Event Explorer", true},
        {"mnuSep", "", true},
        {"mnuDifferentUser", "Login as Different User", false},
        {"mnuExit", "Exit", true},
        {"mnuAdministrator", "Tools", false},
        {"mnuDoc", "Document Library", false},
        {"sepMenu", "", true},
        {"mnuDatabaseEditor", "Database/Form Editor", true},
        {"mnusep1", "", true},
        {"MnuOptions", "Options", true},
        {"mnuAdmin", "Administrative", true},
        {"mnuAddNewUser", "Add New User", true},
        {"mnuWindows", "Windows", true},
        {"mnuHelp", "Help", false},
        {"mnuWhoAmI", "Who Am I", true},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        QAction* a = nullptr;
        for (QAction* candidate : main->findChildren<QAction*>(QString::fromLatin1(e.name)))
            a = candidate;
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(a->isVisible(), e.visible);
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    QStringList shown;
    for (QAction* a : main->menuBar()->actions())
        if (a->isVisible()) shown << a->text();
    EXPECT_EQ(shown, QStringList({QStringLiteral("File"), QStringLiteral("Windows")}));

    QStringList fileMenu;
    for (QAction* a : find<QMenu>(main, QStringLiteral("mnuFile"))->actions())
        if (a->isVisible()) fileMenu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(fileMenu, QStringList({"New Member", "Member Explorer", "-", "New Event", "Event Explorer", "-", "Exit"}));
}

TEST_F(MainWindowTest, ToolbarAndStatusBar)
{
    MDIBaseForm* main = env.mainWindow();
    auto* toolbar = find<QToolBar>(main, QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->actions().size(), 2);
    EXPECT_EQ(toolbar->actions()[0]->data().toString(), QStringLiteral("Phone"));
    EXPECT_EQ(toolbar->actions()[0]->toolTip(), QStringLiteral("Telephone Conference"));
    EXPECT_EQ(toolbar->actions()[1]->data().toString(), QStringLiteral("Find"));
    EXPECT_EQ(toolbar->actions()[1]->toolTip(), QStringLiteral("Find"));
    for (QAction* a : toolbar->actions()) EXPECT_FALSE(a->icon().isNull());

    auto* status = find<QStatusBar>(main, QStringLiteral("StatusBar1"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(find<QLabel>(status, QStringLiteral("StatusBar1Panel1"))->text(), QString());

    // A key that is neither "Phone" nor "Find" does nothing.
    const int windows = int(main->mdiArea()->subWindowList().size());
    main->Toolbar1_ButtonClick(QStringLiteral("phone"));
    main->Toolbar1_ButtonClick(QStringLiteral("Other"));
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), windows);
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(MainWindowTest, CurrentUserKeepsTextAndABlankForAMissingMiddleName)
{
    MDIBaseForm* main = env.mainWindow();
    EXPECT_EQ(main->UserLevel, 0);
    EXPECT_EQ(main->UserId(), QString());
    main->setUFirstName(QStringLiteral("Ann"));
    main->setUMiddleName(QVariant());
    main->setULastName(QVariant());
    main->setUserId(qint64(7));
    EXPECT_EQ(main->UFirstName(), QStringLiteral("Ann"));
    EXPECT_EQ(main->UMiddleName(), QStringLiteral(" "));
    EXPECT_EQ(main->ULastName(), QString());
    EXPECT_EQ(main->UserId(), QStringLiteral("7"));
    main->setUMiddleName(QStringLiteral("B"));
    EXPECT_EQ(main->UMiddleName(), QStringLiteral("B"));
}

TEST_F(MainWindowTest, WhoAmIWithoutALoginShowsAnEmptyMessage)
{
    MDIBaseForm* main = env.mainWindow();
    QAction* whoAmI = main->findChild<QAction*>(QStringLiteral("mnuWhoAmI"));
    ASSERT_NE(whoAmI, nullptr);
    whoAmI->trigger();
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.messages[0].text, QString());
    EXPECT_EQ(env.desktop.messages[0].title, QStringLiteral("Corvane Solo"));
    EXPECT_EQ(env.desktop.messages[0].buttons, platform::Buttons::Ok);
}

TEST_F(MainWindowTest, ClosingEmptiesTempButLeavesFoldersAndHiddenFiles)
{
    writeFile(env.path(QStringLiteral("temp/report.doc")), "a");
    writeFile(env.path(QStringLiteral("temp/no extension")), "b");
    writeFile(env.path(QStringLiteral("temp/.hidden")), "c");
    MDIBaseForm* main = env.mainWindow();
    // Written after the start, which empties the search's folder.
    writeFile(env.path(QStringLiteral("temp/Search/scratch.txt")), "d");
    main->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
    settle();
    EXPECT_EQ(MDIBaseForm::existingInstance(), nullptr);
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("temp/report.doc"))));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("temp/no extension"))));
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("temp/.hidden"))));
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("temp/Search/scratch.txt"))));
}

TEST_F(MainWindowTest, ClosingWithoutATempFolderEndsNormally)
{
    QDir(env.path(QStringLiteral("temp"))).removeRecursively();
    MDIBaseForm* main = env.mainWindow();
    EXPECT_TRUE(main->close());
    settle();
    EXPECT_EQ(MDIBaseForm::existingInstance(), nullptr);
    EXPECT_TRUE(env.desktop.messages.empty());
}

} // namespace

namespace {

TEST_F(MainWindowTest, TheWindowsMenuListsTheOpenChildWindows)
{
    MDIBaseForm* main = env.mainWindow();
    for (const char* title : {"First window", "Second window"}) {
        auto* w = new common::ChildForm;
        w->setCaption(QString::fromLatin1(title));
        w->showChild();
    }
    settle();
    QMenu* windows = find<QMenu>(main, QStringLiteral("mnuWindows"));
    QMetaObject::invokeMethod(windows, "aboutToShow");
    QStringList entries;
    for (QAction* a : windows->actions()) entries << a->text();
    // The member explorer that the main window's load opened comes first.
    EXPECT_EQ(entries, QStringList({"&1 Corvane Member Explorer", "&2 First window", "&3 Second window"}));
    EXPECT_TRUE(windows->actions().last()->isChecked()); // the active one
    windows->actions().at(1)->trigger();
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("First window"));

    // The menu has no entries of its own: without child windows it is empty.
    main->mdiArea()->closeAllSubWindows();
    settle();
    QMetaObject::invokeMethod(windows, "aboutToShow");
    EXPECT_TRUE(windows->actions().isEmpty());
}

TEST_F(MainWindowTest, OpensCentredAtItsDesignSizeWithTheExplorerInsideAndFontsAsDesigned)
{
    const QFont designed = QApplication::font();
    MDIBaseForm* main = env.mainWindow();
    // The client area, below the menu bar: toolbar, workspace and status bar.
    EXPECT_EQ(QSize(main->width(), main->height() - main->menuBar()->height()), twipsSize(11880, 8310));
    const QRect screen = main->screen()->availableGeometry();
    EXPECT_LE((main->frameGeometry().center() - screen.center()).manhattanLength(), 2);

    // Opening the member explorer resizes nothing, so nothing is scaled.
    auto* toolbar = find<QToolBar>(main, QStringLiteral("Toolbar1"));
    auto* panel = find<QLabel>(main, QStringLiteral("StatusBar1Panel1"));
    for (const QWidget* w : std::initializer_list<const QWidget*>{toolbar, panel})
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), designed.pointSizeF()) << w->objectName().toStdString();
    const QList<QMdiSubWindow*> windows = main->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(windows.first()->geometry()))
        << "the member explorer opens within the workspace";
    EXPECT_EQ(QSize(main->width(), main->height() - main->menuBar()->height()), twipsSize(11880, 8310));
}

} // namespace

/*
 * Tests logging in and the user window against a test environment with a database, a desktop that
 * records message boxes and replays queued answers, and a settable clock. The fixture's addUser()
 * stores a Security row with a hashed password. loginDialog() and userWindow() open the dialogs
 * the way the main window does, and logIn() types both fields and presses OK. The login tests
 * check case-blind name matching with exact passwords, the caption built from the stored names,
 * the splash on a start-up login and a database failure. The user-window tests cover add mode's
 * ordered checks and stored hash, generated names and passwords, edit mode's fixed fields, the
 * question about values changed by another writer, and bad keys.
 */
#include "core/MDIBaseForm.h"
#include "core/Passwords.h"
#include "core/frmLogin.h"
#include "core/frmNewUser.h"
#include "core/frmSplash.h"
#include "platform/Platform.h"
#include "tests/support/Layout.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

class UsersTest : public EnvTest {
protected:
    // The row holds core::passwords::hash of the password, so logins go through the same check as
    // saved users. The name and hash override any same keys in more, and the return value is the
    // new row's key, which tests compare with UserId().
    qint64 addUser(const QString& name, const QString& password, const QVariantMap& more = {})
    {
        QVariantMap values = more;
        values.insert(QStringLiteral("UserName"), name);
        values.insert(QStringLiteral("UserPassword"), core::passwords::hash(password));
        return env.insert(QStringLiteral("Security"), values);
    }

    // The login dialog as the main window's opener shows it.
    frmLogin* loginDialog()
    {
        env.mainWindow()->openLoginDialog();
        settle();
        // The dialog is the one loginWindow() hands out. The expectation flags an opener that left
        // it hidden.
        frmLogin* login = MDIBaseForm::loginWindow();
        EXPECT_TRUE(login->isVisible());
        return login;
    }

    // keyClicks appends to what the boxes already hold, so this expects empty fields, as on a
    // freshly opened dialog.
    void logIn(frmLogin* login, const QString& name, const QString& password)
    {
        QTest::keyClicks(login->txtUserName, name);
        QTest::keyClicks(login->txtPassword, password);
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        settle();
    }

    frmNewUser* userWindow(const QString& userId = QString())
    {
        MDIBaseForm* main = env.mainWindow();
        main->openUserWindow(userId);
        settle();
        // The new window is taken to be the area's active subwindow. It is null when nothing is
        // active, which the expectation then reports.
        QMdiSubWindow* active = main->mdiArea()->activeSubWindow();
        auto* window = active ? qobject_cast<frmNewUser*>(active->widget()) : nullptr;
        EXPECT_NE(window, nullptr);
        return window;
    }

    // The box is cleared first because keyClicks appends to the existing text.
    static void type(QLineEdit* box, const QString& text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }
};

// ---------------------------------------------------------------- login

TEST_F(UsersTest, LoginFindsTheNameWithoutRegardToCaseAndThePasswordWithRegardToIt)
{
    const qint64 ann = addUser(QStringLiteral("ann"), QStringLiteral("Secret'1"),
                               {{"UserFirstName", "Ann"}, {"UserMiddleName", "B"}, {"UserLastName", "Lee"},
                                {"UserLevel", 99}});
    // Any case of the name finds ann, but the password must match exactly. A changed case, a
    // trailing space or an empty password is refused, as are an unknown name and text made of
    // quotes and an or-clause, which must match no row.
    const struct {
        const char* name;
        const char* password;
        bool loggedIn;
    } cases[] = {
        {"ann", "Secret'1", true},
        {"ANN", "Secret'1", true},
        {"aNn", "Secret'1", true},
        {"ann", "secret'1", false},
        {"ann", "Secret'1 ", false},
        {"ann", "", false},
        {"bob", "Secret'1", false},
        {"' or '1'='1", "' or '1'='1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        // Messages are cleared per case, so the counts below refer only to this login.
        env.desktop.messages.clear();
        frmLogin* login = loginDialog();
        logIn(login, QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        MDIBaseForm* main = MDIBaseForm::instance();
        if (c.loggedIn) {
            EXPECT_TRUE(env.desktop.messages.empty());
            EXPECT_EQ(main->windowTitle(), QStringLiteral("Corvane : Ann B Lee"));
            EXPECT_EQ(main->UserId(), QString::number(ann));
            EXPECT_EQ(main->UserLevel, 99);
            EXPECT_EQ(main->UFirstName(), QStringLiteral("Ann"));
            EXPECT_EQ(frmLogin::existingInstance(), nullptr); // closed
        } else {
            // A refusal shows exactly one box, keeps the dialog open with both fields as typed,
            // and logs no one in.
            ASSERT_EQ(env.desktop.messages.size(), 1u);
            EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Incorrect user name and/or password"));
            EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
            EXPECT_TRUE(login->isVisible());
            EXPECT_EQ(login->txtUserName->text(), QString::fromUtf8(c.name));
            EXPECT_EQ(login->txtPassword->text(), QString::fromUtf8(c.password));
            EXPECT_EQ(main->UserId(), QString());
            login->close();
            settle();
        }
        // The user and level are reset, so the next case starts logged out.
        main->setUserId(QVariant());
        main->UserLevel = 0;
    }
}

TEST_F(UsersTest, UserNamesFoldEveryLetterAccentedOnesIncluded)
{
    const qint64 zoe = addUser(QStringLiteral("zoë"), QStringLiteral("pw1"), {});
    const qint64 emile = addUser(QStringLiteral("Émile"), QStringLiteral("pw2"), {});
    const qint64 oneil = addUser(QStringLiteral("o'neil"), QStringLiteral("pw3"), {});
    // Folding covers accented letters, so ZOË finds zoë and ÉMILE finds Émile. Accents are not
    // stripped, though, so zoe is refused.
    const struct {
        const char* name;
        const char* password;
        qint64 user; // 0: refused
    } cases[] = {
        {"ZOË", "pw1", zoe},
        {"Zoë", "pw1", zoe},
        {"zoe", "pw1", 0},
        {"émile", "pw2", emile},
        {"ÉMILE", "pw2", emile},
        {"O'NEIL", "pw3", oneil},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.desktop.messages.clear();
        frmLogin* login = loginDialog();
        // insert places the whole name in the box, and logIn then appends an empty name to it.
        login->txtUserName->insert(QString::fromUtf8(c.name)); // typed keys are ASCII only in tests
        logIn(login, QString(), QString::fromUtf8(c.password));
        MDIBaseForm* main = MDIBaseForm::instance();
        if (c.user) {
            EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
            EXPECT_EQ(main->UserId(), QString::number(c.user));
        } else {
            EXPECT_EQ(env.desktop.messageTexts(), QStringList{QStringLiteral("Incorrect user name and/or password")});
            login->close();
            settle();
        }
        main->setUserId(QVariant());
    }
}

TEST_F(UsersTest, TheCaptionJoinsTheNamesAndAMissingOneLeavesItsBlank)
{
    // A missing first or middle name leaves a blank in the caption, as in the two spaces between
    // Ann and Lee. The kept middle name then reads as a single space. UserLevel reads 0 when it is
    // missing, and 32767 when the stored 70000 is too large.
    const struct {
        QVariant first, middle, last, level;
        const char* caption;
        const char* middleKept;
        int levelKept;
    } cases[] = {
        {"Ann", QVariant(), "Lee", 5, "Corvane : Ann  Lee", " ", 5},
        {"Ann", "Beth", "Lee", QVariant(), "Corvane : Ann Beth Lee", "Beth", 0},
        {QVariant(), QVariant(), "Lee", 70000, "Corvane :   Lee", " ", 32767},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each case gets its own name, since the earlier rows stay in the table.
        const QString name = QStringLiteral("user%1").arg(++n);
        addUser(name, QStringLiteral("pw"),
                {{"UserFirstName", c.first}, {"UserMiddleName", c.middle}, {"UserLastName", c.last},
                 {"UserLevel", c.level}});
        logIn(loginDialog(), name, QStringLiteral("pw"));
        MDIBaseForm* main = MDIBaseForm::instance();
        EXPECT_EQ(main->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(main->UMiddleName(), QString::fromUtf8(c.middleKept));
        EXPECT_EQ(main->UserLevel, c.levelKept);
    }
}

// Two rows differ only in the case of the name. The password decides which one logs in, so the
// lookup cannot stop at the first folded match.
TEST_F(UsersTest, UsersWhoseNamesDifferOnlyInCaseEachLogInWithTheirOwnPassword)
{
    const qint64 first = addUser(QStringLiteral("lee"), QStringLiteral("one"), {{"UserFirstName", "Ann"}});
    const qint64 second = addUser(QStringLiteral("LEE"), QStringLiteral("two"), {{"UserFirstName", "Bob"}});
    logIn(loginDialog(), QStringLiteral("Lee"), QStringLiteral("two"));
    EXPECT_EQ(MDIBaseForm::instance()->UserId(), QString::number(second));
    logIn(loginDialog(), QStringLiteral("Lee"), QStringLiteral("one"));
    EXPECT_EQ(MDIBaseForm::instance()->UserId(), QString::number(first));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(UsersTest, ALoginAtStartShowsTheSplashThenTheMainWindow)
{
    addUser(QStringLiteral("ann"), QStringLiteral("pw"), {{"UserFirstName", "Ann"}, {"UserLastName", "Lee"}});
    // This dialog is created directly instead of through loginDialog() and is connected to the
    // main window with listenTo before it is shown.
    auto* login = new frmLogin; // the start's own dialog: LogDiffUser is False
    MDIBaseForm::instance()->listenTo(login);
    login->showDialog();
    std::vector<std::pair<qint64, bool>> moments;
    env.desktop.elapsedStep = 250;
    // Splash visibility is recorded at each clock reading during the login. The first reading must
    // show the splash, and the readings must span at least 3000 ms.
    env.desktop.onElapsed = [&](qint64 t) { moments.emplace_back(t, frmSplash::instance()->isVisible()); };
    logIn(login, QStringLiteral("ann"), QStringLiteral("pw"));
    // The callback is cleared before moments leaves this scope.
    env.desktop.onElapsed = nullptr;
    ASSERT_FALSE(moments.empty());
    EXPECT_TRUE(moments.front().second);
    EXPECT_GE(moments.back().first - moments.front().first, 3000);
    EXPECT_TRUE(MDIBaseForm::instance()->isVisible());
    EXPECT_FALSE(frmSplash::instance()->isVisible());
    EXPECT_EQ(MDIBaseForm::instance()->windowTitle(), QStringLiteral("Corvane : Ann  Lee"));
}

TEST_F(UsersTest, CancelClosesTheLoginDialog)
{
    frmLogin* login = loginDialog();
    // After Cancel no dialog instance remains and no user is logged in.
    click(login->cmdCancel);
    EXPECT_EQ(frmLogin::existingInstance(), nullptr);
    EXPECT_EQ(MDIBaseForm::instance()->UserId(), QString());
}

TEST_F(UsersTest, ADatabaseFailureIsToldAndLosesNothingTyped)
{
    // With the table dropped, both the login query and the user save fail.
    env.exec(QStringLiteral("drop table Security"));
    frmLogin* login = loginDialog();
    logIn(login, QStringLiteral("ann"), QStringLiteral("pw"));
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    // The test fixes only the start of the text and expects a critical icon.
    EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QStringLiteral("The login could not be checked.")));
    EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Critical);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->txtUserName->text(), QStringLiteral("ann"));
    login->close();

    frmNewUser* window = userWindow();
    // One character in each required box is enough to pass add mode's checks, so the failing save
    // is reached.
    for (QLineEdit* box : {window->txtUserName, window->txtPassword, window->txtPasswordRetypes})
        QTest::keyClicks(box, QStringLiteral("x"));
    click(window->cmdOK);
    // This is the second message, counting the login failure.
    ASSERT_EQ(env.desktop.messages.size(), 2u);
    EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QStringLiteral("The user could not be saved.")));
    EXPECT_TRUE(isOpenChild(window));
    EXPECT_EQ(window->txtUserName->text(), QStringLiteral("x"));
}

// ---------------------------------------------------------------- user window

TEST_F(UsersTest, TheHiddenEntriesOpenTheUserWindowInAddMode)
{
    MDIBaseForm* main = env.mainWindow();
    for (const char* entry : {"mnuNewUser", "mnuAddNewUser"}) {
        SCOPED_TRACE(entry);
        // Each entry is found by its object name and triggered directly. Each must open the user
        // window in add mode.
        main->findChild<QAction*>(QLatin1String(entry))->trigger();
        settle();
        auto* window = qobject_cast<frmNewUser*>(main->mdiArea()->activeSubWindow()->widget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Add New User"));
        EXPECT_EQ(window->cmdOK->text(), QStringLiteral("Save"));
        EXPECT_TRUE(window->cmdClear->isVisible());
        EXPECT_TRUE(window->txtPasswordRetypes->isVisible());
        EXPECT_TRUE(window->txtUserName->isEnabled());
        // The window keeps its outer size, frame included, and every caption shows whole.
        const QSize size = window->subWindow()->size();
        EXPECT_EQ(size, twipsSize(8730, 6135));
        window->subWindow()->resize(size + QSize(200, 150));
        EXPECT_EQ(window->subWindow()->size(), size);
        expectCaptionsWhole(window);
    }
}

TEST_F(UsersTest, AddModeChecksInOrderAndWritesNothingWhenOneFails)
{
    // The checks run in a fixed order: an empty password, then an empty confirmation, then an
    // empty user name, then a mismatch. So an empty password is reported even when a name and a
    // confirmation are given. The comparison is exact, so "PW" and "pw " both mismatch.
    const struct {
        const char* password;
        const char* retyped;
        const char* userName;
        const char* message;
    } cases[] = {
        {"", "", "", "Invalid Password"},
        {"", "pw", "ann", "Invalid Password"},
        {"pw", "", "", "Invalid password confirmation"},
        {"pw", "pw", "", "User Name can not be null"},
        {"pw", "PW", "ann", "The passwords do not match"},
        {"pw", "pw ", "ann", "The passwords do not match"},
    };
    frmNewUser* window = userWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        env.desktop.messages.clear();
        type(window->txtPassword, QString::fromUtf8(c.password));
        type(window->txtPasswordRetypes, QString::fromUtf8(c.retyped));
        type(window->txtUserName, QString::fromUtf8(c.userName));
        click(window->cmdOK);
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.lastMessage().text, QString::fromUtf8(c.message));
        EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
        // After a failed check the window stays open and keeps the typed name.
        EXPECT_TRUE(isOpenChild(window));
        EXPECT_EQ(window->txtUserName->text(), QString::fromUtf8(c.userName));
    }
    // None of the failed saves wrote a row.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from Security")).toInt(), 0);
}

TEST_F(UsersTest, AnAddedUserIsStoredWithAHashAndNoPasswordInClearAnywhereInTheFile)
{
    // The password contains a quote and distinctive text, so its absence from the database file
    // can be checked byte by byte.
    const QString password = QStringLiteral("Plain-Text-Canary-93'");
    frmNewUser* window = userWindow();
    type(window->txtFirstName, QStringLiteral("Ann"));
    type(window->txtLastName, QStringLiteral("O'Neil"));
    type(window->txtEMailAddress, QStringLiteral("ann@example.org"));
    type(window->txtUserName, QStringLiteral("aoneil"));
    type(window->txtPassword, password);
    type(window->txtPasswordRetypes, password);
    click(window->cmdOK);
    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_FALSE(isOpenChild(window));

    db::Connection c;
    c.open(env.databasePath());
    db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from Security")));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("UserFirstName")), QStringLiteral("Ann"));
    // A middle name left empty is stored as null, not as empty text.
    EXPECT_TRUE(rs.isNull(QStringLiteral("UserMiddleName")));
    EXPECT_EQ(rs.text(QStringLiteral("UserLastName")), QStringLiteral("O'Neil"));
    EXPECT_EQ(rs.text(QStringLiteral("UserEMailAddress")), QStringLiteral("ann@example.org"));
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("aoneil"));
    EXPECT_EQ(rs.value(QStringLiteral("UserLevel")).toInt(), 0);
    EXPECT_TRUE(core::passwords::verify(rs.text(QStringLiteral("UserPassword")), password));
    // The connection is closed before the raw file is read.
    c.close();
    // Only the UTF-8 bytes of the password are searched for in the file.
    EXPECT_FALSE(readFile(env.databasePath()).contains(password.toUtf8()));

    // The upper-case name still logs in, and the missing middle name leaves two spaces in the
    // caption.
    logIn(loginDialog(), QStringLiteral("AONEIL"), password);
    EXPECT_EQ(MDIBaseForm::instance()->windowTitle(), QStringLiteral("Corvane : Ann  O'Neil"));
}

TEST_F(UsersTest, AUserWithAGeneratedNameAndPasswordCanLogIn)
{
    frmNewUser* window = userWindow();
    type(window->txtFirstName, QStringLiteral("Xa"));
    type(window->txtMiddleName, QStringLiteral("Yb"));
    type(window->txtLastName, QStringLiteral("Zed"));
    // The user name is built from the name boxes. The generated password fills the label and both
    // password boxes.
    click(window->CmdUserName);
    click(window->CmdPassword);
    EXPECT_EQ(window->txtUserName->text(), QStringLiteral("XYZed"));
    const QString generated = window->lblGeneratedPassword->text();
    EXPECT_FALSE(generated.isEmpty());
    EXPECT_EQ(window->txtPassword->text(), generated);
    EXPECT_EQ(window->txtPasswordRetypes->text(), generated);
    click(window->cmdOK);
    EXPECT_TRUE(env.desktop.messages.empty());
    // The stored value is not the generated text itself.
    EXPECT_NE(env.scalar(QStringLiteral("select UserPassword from Security")).toString(), generated);

    // The lower-case form of the generated name logs in with the generated password.
    logIn(loginDialog(), QStringLiteral("xyzed"), generated);
    EXPECT_EQ(MDIBaseForm::instance()->windowTitle(), QStringLiteral("Corvane : Xa Yb Zed"));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(UsersTest, GenerateUserNameJoinsTheFirstLettersAndTheLastName)
{
    // The first letters of the first and middle names, case kept, are followed by the whole last
    // name, and empty parts add nothing. For example, ann, b and O'Neil give abO'Neil, and a
    // missing last name leaves just the initials.
    const struct {
        const char* first;
        const char* middle;
        const char* last;
        const char* userName;
    } cases[] = {
        {"Xa", "Yb", "Zed", "XYZed"},
        {"Xa", "", "Zed", "XZed"},
        {"", "", "Zed", "Zed"},
        {"ann", "b", "O'Neil", "abO'Neil"},
        {"Xa", "Yb", "", "XY"},
    };
    // One window serves every case, since type() clears each box before typing.
    frmNewUser* window = userWindow();
    for (const auto& c : cases) {
        type(window->txtFirstName, QString::fromUtf8(c.first));
        type(window->txtMiddleName, QString::fromUtf8(c.middle));
        type(window->txtLastName, QString::fromUtf8(c.last));
        click(window->CmdUserName);
        EXPECT_EQ(window->txtUserName->text(), QString::fromUtf8(c.userName));
    }
}

TEST_F(UsersTest, GeneratedPasswordsStayWithinTheirBoundsWhateverTheSeed)
{
    // For every seed the password starts with digits. These form a number from 1 to 9000 with no
    // leading zero. The letters come only from the last name, are absent when it is empty, and
    // never outnumber the digits.
    const struct {
        quint64 seed;
        const char* lastName;
    } cases[] = {
        {0, ""}, {1, ""}, {1781286300000ull, ""}, {42, "Zed"}, {7, "Lee"}, {99991, "Oppenheimer"},
        {1781286300000ull, "Q"}, {123456789, "Smith"}, {5, "Vo"}, {2026, "Abernathy"},
    };
    for (const auto& c : cases) {
        const QString lastName = QString::fromUtf8(c.lastName);
        SCOPED_TRACE(std::to_string(c.seed) + " " + c.lastName);
        core::Randomizer random(c.seed);
        const QString password = frmNewUser::generatedPassword(random, lastName);
        // A second generator with the same seed must give the same password.
        core::Randomizer again(c.seed);
        EXPECT_EQ(frmNewUser::generatedPassword(again, lastName), password); // the seed decides
        QString digits, letters;
        // Each character is sorted into digits or letters, and any non-digit counts as a letter.
        for (QChar ch : password) (ch.isDigit() ? digits : letters) += ch;
        ASSERT_FALSE(digits.isEmpty());
        EXPECT_NE(digits.front(), QLatin1Char('0'));
        EXPECT_GE(digits.toInt(), 1);
        EXPECT_LE(digits.toInt(), 9000);
        EXPECT_TRUE(password.front().isDigit()); // never a letter in front
        if (lastName.isEmpty()) {
            EXPECT_TRUE(letters.isEmpty());
        } else {
            EXPECT_GE(letters.size(), 1);
            EXPECT_LE(letters.size(), digits.size());
            for (QChar ch : letters) EXPECT_TRUE(lastName.contains(ch));
        }
    }
    // Over many seeds the number reaches both ends of its range closely.
    int smallest = 9000, largest = 1;
    // With an empty last name the password is just the number, so 3000 seeds sample its range.
    for (quint64 seed = 0; seed < 3000; ++seed) {
        core::Randomizer random(seed);
        const int number = frmNewUser::generatedPassword(random, QString()).toInt();
        smallest = std::min(smallest, number);
        largest = std::max(largest, number);
    }
    // The smallest value must fall below 50 and the largest above 8950, so both ends of 1 to 9000
    // are reached.
    EXPECT_LT(smallest, 50);
    EXPECT_GT(largest, 8950);
}

TEST_F(UsersTest, GeneratePasswordReseedsFromTheClockAndClearEmptiesEverything)
{
    frmNewUser* window = userWindow();
    type(window->txtLastName, QStringLiteral("Zed"));
    click(window->CmdPassword);
    const QString first = window->lblGeneratedPassword->text();
    // The clock is unchanged, so the seed and the password repeat.
    click(window->CmdPassword);
    EXPECT_EQ(window->lblGeneratedPassword->text(), first); // same clock, same seed
    // Moving the clock by one millisecond reseeds. The label must match generatedPassword from a
    // Randomizer seeded with the new milliseconds.
    env.desktop.clock = env.desktop.clock.addMSecs(1);
    click(window->CmdPassword);
    core::Randomizer expected(quint64(env.desktop.clock.toMSecsSinceEpoch()));
    EXPECT_EQ(window->lblGeneratedPassword->text(), frmNewUser::generatedPassword(expected, QStringLiteral("Zed")));

    // Every line edit is filled, hidden ones included, then Clear must empty them all and the
    // label too.
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) type(box, QStringLiteral("x"));
    click(window->cmdClear);
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    EXPECT_EQ(window->lblGeneratedPassword->text(), QString());
}

TEST_F(UsersTest, EditModeShowsNoPasswordAndNeverChangesNameOrPassword)
{
    const qint64 id = addUser(QStringLiteral("ann"), QStringLiteral("Secret'1"),
                              {{"UserFirstName", "Ann"}, {"UserLastName", "Lee"}, {"UserEMailAddress", "a@x.org"}});
    // The stored hash is kept to show that the update leaves the password untouched.
    const QString storedHash = env.scalar(QStringLiteral("select UserPassword from Security")).toString();
    frmNewUser* window = userWindow(QString::number(id));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("User Information for Ann  Lee"));
    EXPECT_EQ(window->txtFirstName->text(), QStringLiteral("Ann"));
    EXPECT_EQ(window->txtMiddleName->text(), QString());
    EXPECT_EQ(window->txtUserName->text(), QStringLiteral("ann"));
    EXPECT_EQ(window->txtPassword->text(), QString());
    EXPECT_EQ(window->txtPasswordRetypes->text(), QString());
    EXPECT_EQ(window->cmdOK->text(), QStringLiteral("Update"));
    // In edit mode the clear, generate and retype controls are hidden, and the name and password
    // boxes are disabled.
    for (QWidget* hidden : std::initializer_list<QWidget*>{window->cmdClear, window->CmdUserName, window->CmdPassword,
                                                           window->lblPasswordRedtyped, window->txtPasswordRetypes})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_FALSE(window->txtUserName->isEnabled());
    EXPECT_FALSE(window->txtPassword->isEnabled());

    // Meanwhile another window changes the e-mail address.
    env.exec(QStringLiteral("update Security set UserEMailAddress = 'new@x.org'"));
    type(window->txtMiddleName, QStringLiteral("Beth"));
    type(window->txtLastName, QStringLiteral("Lee-Smith"));
    window->txtFirstName->clear(); // an emptied name is no name at all
    // setText bypasses the disabled boxes, yet the name and password stored afterwards are
    // unchanged.
    window->txtUserName->setText(QStringLiteral("changed"));
    window->txtPassword->setText(QStringLiteral("changed"));
    click(window->cmdOK);
    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_FALSE(isOpenChild(window));
    db::Connection c;
    c.open(env.databasePath());
    db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from Security")));
    EXPECT_EQ(rs.text(QStringLiteral("UserMiddleName")), QStringLiteral("Beth"));
    // The emptied first name is stored as null.
    EXPECT_TRUE(rs.value(QStringLiteral("UserFirstName")).isNull());
    EXPECT_EQ(rs.text(QStringLiteral("UserLastName")), QStringLiteral("Lee-Smith"));
    EXPECT_EQ(rs.text(QStringLiteral("UserEMailAddress")), QStringLiteral("new@x.org"));
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("ann"));
    EXPECT_EQ(rs.text(QStringLiteral("UserPassword")), storedHash);
}

TEST_F(UsersTest, EditModeAsksBeforeStoringOverANameChangedElsewhere)
{
    // Another writer has changed the last name to Lee-Jones while the window changes it to
    // Lee-Smith. Yes stores the window's value. No keeps the other writer's value but still saves
    // the middle name. Cancel saves nothing and leaves the window open.
    const struct {
        platform::Answer answer;
        const char* lastName; // stored afterwards
        const char* middleName;
        bool closed;
    } answers[] = {
        {platform::Answer::Yes, "Lee-Smith", "Beth", true},
        {platform::Answer::No, "Lee-Jones", "Beth", true},
        {platform::Answer::Cancel, "Lee-Jones", "", false},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(int(a.answer));
        // A fresh row per case keeps the answers independent.
        env.exec(QStringLiteral("delete from Security"));
        const qint64 id = addUser(QStringLiteral("ann"), QStringLiteral("pw"),
                                  {{"UserFirstName", "Ann"}, {"UserLastName", "Lee"}});
        const QString storedHash = env.scalar(QStringLiteral("select UserPassword from Security")).toString();
        frmNewUser* window = userWindow(QString::number(id));
        env.exec(QStringLiteral("update Security set UserLastName = 'Lee-Jones'"));
        type(window->txtLastName, QStringLiteral("Lee-Smith"));
        type(window->txtMiddleName, QStringLiteral("Beth"));
        // The queued answer is the one the desktop gives to the question.
        env.desktop.answers.push_back(a.answer);
        click(window->cmdOK);

        EXPECT_EQ(env.desktop.messages.size(), 1u);
        // The question names Last Name with both values and does not mention Middle Name, which
        // only the window changed.
        expectAskedAbout(env.desktop, {"Last Name", "Lee-Jones", "Lee-Smith"}, {"Middle Name"});
        EXPECT_EQ(env.scalar(QStringLiteral("select UserLastName from Security")).toString(), QString::fromUtf8(a.lastName));
        EXPECT_EQ(env.scalar(QStringLiteral("select UserMiddleName from Security")).toString(), QString::fromUtf8(a.middleName));
        EXPECT_EQ(env.scalar(QStringLiteral("select UserFirstName from Security")).toString(), QStringLiteral("Ann"));
        EXPECT_EQ(env.scalar(QStringLiteral("select UserPassword from Security")).toString(), storedHash);
        EXPECT_EQ(isOpenChild(window), !a.closed);
        if (!a.closed) {
            EXPECT_EQ(window->txtLastName->text(), QStringLiteral("Lee-Smith"));
            // A window still open after Cancel is closed before the next case.
            window->closeForm();
        }
        settle();
        env.desktop.messages.clear();
    }
}

TEST_F(UsersTest, EditModeOfAMissingUserSaysSoAndWritesNothing)
{
    // An unknown key reports that the user was not found. A key that is not a whole number is
    // refused with the key quoted in the message.
    const struct {
        const char* userId;
        const char* message;
    } cases[] = {
        {"999", "The user was not found."},
        {"1 or 1=1", "The user key \"1 or 1=1\" is not a whole number."},
    };
    addUser(QStringLiteral("ann"), QStringLiteral("pw"), {{"UserFirstName", "Ann"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userId);
        env.desktop.messages.clear();
        frmNewUser* window = userWindow(QString::fromUtf8(c.userId));
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QString::fromUtf8(c.message)))
            << env.desktop.lastMessage().text.toStdString();
        // OK after the failed load shows a second message and keeps the window open with the typed
        // text.
        type(window->txtFirstName, QStringLiteral("Bob"));
        click(window->cmdOK);
        EXPECT_EQ(env.desktop.messages.size(), 2u);
        EXPECT_TRUE(isOpenChild(window));
        EXPECT_EQ(window->txtFirstName->text(), QStringLiteral("Bob"));
        window->closeForm();
        settle();
    }
    // The existing row is unchanged after both cases.
    EXPECT_EQ(env.scalar(QStringLiteral("select UserFirstName from Security")).toString(), QStringLiteral("Ann"));
}

TEST_F(UsersTest, CancelClosesTheUserWindowWithoutWriting)
{
    frmNewUser* window = userWindow();
    type(window->txtUserName, QStringLiteral("ann"));
    type(window->txtPassword, QStringLiteral("pw"));
    type(window->txtPasswordRetypes, QStringLiteral("pw"));
    // Cancel closes the window even with every required box filled, and no row is written.
    click(window->cmdCancel);
    EXPECT_FALSE(isOpenChild(window));
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from Security")).toInt(), 0);
}

} // namespace

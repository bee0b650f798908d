/*
 * Tests the Options dialog's single password page: how it opens, each refusal, failures, and a
 * successful change through Apply, OK and Cancel. OptionsTest::SetUp stores one Security row with
 * the hash of "Old'pw" and keeps that stored value, so each test can tell whether the password
 * changed by comparing storedPassword() with it. options() sets the main window's user id,
 * triggers the Options menu entry and returns the dialog that is then the active subwindow. fill()
 * types into the three boxes, and click() on Apply, OK or Cancel drives the outcome. Messages are
 * read from env.desktop.
 */
#include "core/MDIBaseForm.h"
#include "core/Passwords.h"
#include "core/frmOptions.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace testing_support;

namespace {

class OptionsTest : public EnvTest {
protected:
    void SetUp() override
    {
        // insert returns the new row's key, which becomes the user id the dialog is opened for.
        userId = env.insert(QStringLiteral("Security"),
                            {{"UserName", "ann"}, {"UserPassword", core::passwords::hash(QStringLiteral("Old'pw"))}});
        // The hash is read back once here. The tests compare the stored value with it, rather than
        // verifying a password, to show that nothing was written.
        storedHash = storedPassword();
    }

    QString storedPassword() { return env.scalar(QStringLiteral("select UserPassword from Security")).toString(); }

    // The dialog as "Options" opens it for the logged-in user `secId`.
    frmOptions* options(const QVariant& secId)
    {
        MDIBaseForm* main = env.mainWindow();
        // The id is a QVariant, so tests can pass a numeric key, a key as text, an empty string,
        // or text that is not a number.
        main->setUserId(secId);
        main->findChild<QAction*>(QStringLiteral("MnuOptions"))->trigger();
        settle();
        // The dialog is taken as the widget of the active subwindow. If the cast fails, EXPECT_NE
        // records the failure but the null pointer is still returned.
        auto* dialog = qobject_cast<frmOptions*>(main->mdiArea()->activeSubWindow()->widget());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    static void fill(frmOptions* d, const QString& old, const QString& fresh, const QString& retyped)
    {
        // Each box is cleared and then given its text as key clicks, so the text arrives as typing
        // rather than by setText.
        for (auto [box, text] : {std::pair{d->txtOldPassword, old}, std::pair{d->txtNewPassword, fresh},
                                 std::pair{d->txtNewPasswordRetyped, retyped}}) {
            box->clear();
            QTest::keyClicks(box, text);
        }
    }

    qint64 userId = 0;
    QString storedHash;
};

TEST_F(OptionsTest, TheDialogOpensForTheCurrentUserWithItsOnePasswordPage)
{
    // SecId() gives back the key as decimal text.
    frmOptions* d = options(userId);
    EXPECT_EQ(d->SecId(), QString::number(userId));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Corvane Options"));
    ASSERT_EQ(d->tbsOptions->count(), 1);
    EXPECT_EQ(d->tbsOptions->tabText(0), QStringLiteral("Password"));
    // The single tab carries the key "PasswordGroup" in its data and its own tooltip.
    EXPECT_EQ(d->tbsOptions->tabBar()->tabData(0).toString(), QStringLiteral("PasswordGroup"));
    EXPECT_EQ(d->tbsOptions->tabToolTip(0), QStringLiteral("Set Options for Group 1"));
    for (QLineEdit* box : {d->txtOldPassword, d->txtNewPassword, d->txtNewPasswordRetyped}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->text(), QString());
    }
    // Centred in the main window's workspace.
    const QRect frame = d->subWindow()->geometry();
    const QSize area = d->subWindow()->mdiArea()->viewport()->size();
    EXPECT_NEAR(frame.center().x(), area.width() / 2, 2);
    EXPECT_NEAR(frame.center().y(), area.height() / 2, 2);

    // Ctrl+Tab with the one tab keeps "Password" selected and its page in use.
    d->txtOldPassword->setFocus();
    // Ctrl+Tab with only one tab leaves index 0 selected, and the page stays enabled and visible.
    QTest::keyClick(d->txtOldPassword, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d->tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(d->picOptions.at(0)->isEnabled());
    EXPECT_TRUE(d->txtOldPassword->isVisible());

    // Esc is Cancel.
    QTest::keyClick(d->txtNewPassword, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(isOpenChild(d));
}

// "user" in secId is replaced by the real key. Each refusal must show exactly one message, empty
// all three boxes, leave the dialog open and leave the stored hash unchanged.
TEST_F(OptionsTest, ARefusedChangeSaysWhyEmptiesTheBoxesAndKeepsTheStoredPassword)
{
    const struct {
        const char* secId; // "user": the user's own key
        const char* old;
        const char* fresh;
        const char* retyped;
        const char* message;
    } cases[] = {
        {"user", "", "New", "New", "You must supply your old password"},
        {"user", "", "", "", "You must supply your old password"},
        {"user", "Same", "Same", "Other", "The new password cannot match the old password"},
        {"user", "Old'pw", "New", "new", "Passwords do not match"},
        {"user", "old'pw", "New", "New", "The old password is not correct, so the password was not changed."},
        {"user", "Wrong", "New", "New", "The old password is not correct, so the password was not changed."},
        {"", "Old'pw", "New", "New", "No user is logged in, so there is no password to change."},
        {"999", "Old'pw", "New", "New", "The user was not found, so the password was not changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Messages are cleared for each case, so the count of 1 applies to this case alone.
        env.desktop.messages.clear();
        const QString secId = QString::fromUtf8(c.secId);
        frmOptions* d = options(secId == QLatin1String("user") ? QString::number(userId) : secId);
        fill(d, QString::fromUtf8(c.old), QString::fromUtf8(c.fresh), QString::fromUtf8(c.retyped));
        click(d->cmdApply);
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.lastMessage().text, QString::fromUtf8(c.message));
        EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
        for (QLineEdit* box : {d->txtOldPassword, d->txtNewPassword, d->txtNewPasswordRetyped})
            EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
        EXPECT_TRUE(isOpenChild(d)); // Apply leaves it open
        EXPECT_EQ(storedPassword(), storedHash);
        // The dialog is closed before the next case, so options() finds the new dialog as the
        // active subwindow.
        d->closeForm();
        settle();
    }
}

TEST_F(OptionsTest, AKeyThatIsNoNumberIsRefusedBeforeAnythingRuns)
{
    // This key is text that is not a number. Apply refuses it with the "is not a whole number"
    // message, and the boxes keep what was typed.
    frmOptions* d = options(QStringLiteral("1 or 1=1"));
    fill(d, QStringLiteral("Old'pw"), QStringLiteral("New"), QStringLiteral("New"));
    click(d->cmdApply);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("is not a whole number")));
    EXPECT_EQ(storedPassword(), storedHash);
    EXPECT_EQ(d->txtOldPassword->text(), QStringLiteral("Old'pw")); // nothing typed is lost
}

TEST_F(OptionsTest, ADatabaseFailureIsToldAndKeepsWhatWasTyped)
{
    frmOptions* d = options(userId);
    // Dropping the table after the dialog opens makes Apply's database work fail. The message must
    // start with the fixed sentence, and the boxes and the dialog stay as they were.
    env.exec(QStringLiteral("drop table Security"));
    fill(d, QStringLiteral("Old'pw"), QStringLiteral("New"), QStringLiteral("New"));
    click(d->cmdApply);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QStringLiteral("The password could not be changed.")));
    EXPECT_EQ(d->txtNewPassword->text(), QStringLiteral("New"));
    EXPECT_TRUE(isOpenChild(d));
}

TEST_F(OptionsTest, TheRightOldPasswordReplacesTheStoredOne)
{
    const struct {
        const char* fresh;
    } cases[] = {{"N3w 'pass'"}, {""}};
    // The rounds chain: the first changes "Old'pw" to "N3w 'pass'", and the second, starting from
    // that, changes it to an empty password. An empty new password is accepted.
    QString old = QStringLiteral("Old'pw");
    for (const auto& c : cases) {
        const QString fresh = QString::fromUtf8(c.fresh);
        SCOPED_TRACE(c.fresh);
        env.desktop.messages.clear();
        frmOptions* d = options(userId);
        fill(d, old, fresh, fresh);
        click(d->cmdApply);
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Your password has been changed"));
        // After a success the boxes keep their texts, unlike after a refusal.
        EXPECT_EQ(d->txtOldPassword->text(), old); // the boxes keep their texts
        EXPECT_EQ(d->txtNewPassword->text(), fresh);
        EXPECT_TRUE(isOpenChild(d));
        const QString stored = storedPassword();
        EXPECT_TRUE(core::passwords::verify(stored, fresh));
        EXPECT_FALSE(core::passwords::verify(stored, old));
        // The check that the plaintext is not in the stored value is skipped for the empty
        // password, because every string contains the empty string.
        if (!fresh.isEmpty()) {
            EXPECT_FALSE(stored.contains(fresh));
        }
        d->closeForm();
        settle();
        old = fresh;
    }
}

TEST_F(OptionsTest, OkClosesTheDialogWhateverTheOutcome)
{
    frmOptions* d = options(userId);
    // OK with empty boxes shows the same refusal that Apply would, and closes the dialog anyway.
    click(d->cmdOK);
    EXPECT_EQ(env.desktop.messageTexts(), QStringList{QStringLiteral("You must supply your old password")});
    EXPECT_FALSE(isOpenChild(d));

    env.desktop.messages.clear();
    d = options(userId);
    fill(d, QStringLiteral("Old'pw"), QStringLiteral("New"), QStringLiteral("New"));
    click(d->cmdOK);
    EXPECT_EQ(env.desktop.messageTexts(), QStringList{QStringLiteral("Your password has been changed")});
    EXPECT_FALSE(isOpenChild(d));
    EXPECT_TRUE(core::passwords::verify(storedPassword(), QStringLiteral("New")));

    d = options(userId);
    fill(d, QStringLiteral("New"), QStringLiteral("Newer"), QStringLiteral("Newer"));
    // Cancel closes without changing anything, so the stored value still verifies "New".
    click(d->cmdCancel);
    EXPECT_FALSE(isOpenChild(d));
    EXPECT_TRUE(core::passwords::verify(storedPassword(), QStringLiteral("New")));
}

} // namespace

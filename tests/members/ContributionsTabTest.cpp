/*
 * Drives a member window's contributions tab with simulated clicks and typing, then checks the
 * refusal message, the Contributions rows and the text the list shows. The save helper clicks the
 * add button only when the amount field is hidden, clears both fields and then types, so each case
 * in a loop starts from empty fields while one window stays open. inEntryMode tells entry mode
 * from list mode by which widgets are visible. The loops clear the recorded messages or the table
 * before each case, because both carry over from one case to the next.
 */
#include "tests/members/ListTabFixture.h"

#include "db/DateTime.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

using namespace testing_support;

namespace {

class ContributionsTab : public ListTabTest {
protected:
    DisplayMembers* open() { return openWindow(memberId, QStringLiteral("Contributions")); }

    // A refused save leaves the amount field visible, so the next case types into the entry that
    // is still open. Add is clicked only after a successful save or a cancel. Both fields are
    // cleared first because keyClicks adds to whatever text is already there.
    void save(DisplayMembers* w, const QString& amount, const QString& note = QString())
    {
        if (!w->txtContribution->isVisible()) click(w, "butAddContributions");
        w->txtContribution->clear();
        w->txtContributionNote->clear();
        QTest::keyClicks(w->txtContribution, amount);
        QTest::keyClicks(w->txtContributionNote, note);
        click(w, "cmdSaveContribution");
    }

    // All four visibilities are required, so a half-switched state, such as the list shown while
    // the fields stay visible, counts as neither mode.
    bool inEntryMode(DisplayMembers* w)
    {
        return w->txtContribution->isVisible() && w->txtContributionNote->isVisible()
               && w->cmdSaveContribution->isVisible() && !w->lstContributions->isVisible();
    }
};

TEST_F(ContributionsTab, RefusedAmountsKeepTheEntryOpen)
{
    struct Case {
        const char* typed;
        const char* message;
    };
    // Every entry here is refused, and only the empty amount gets the shorter message. The last
    // entry holds a quote and SQL text. The zero row count after the loop shows that no case, that
    // one included, reached the table.
    const Case cases[] = {
        {"", "Invalid contribution"},
        {"abc", "Invalid contribution amount"},
        {"   ", "Invalid contribution amount"},
        {"1e3", "Invalid contribution amount"},
        {"inf", "Invalid contribution amount"},
        {"$5", "Invalid contribution amount"},
        {"1.2.3", "Invalid contribution amount"},
        {"1,2,3", "Invalid contribution amount"},
        {"12abc", "Invalid contribution amount"},
        {"5'); delete from Contributions; --", "Invalid contribution amount"},
    };
    DisplayMembers* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        env.desktop.messages.clear();
        save(w, QString::fromUtf8(c.typed), QStringLiteral("kept note"));
        expectRefusal(QString::fromUtf8(c.message));
        EXPECT_TRUE(inEntryMode(w));
        // The note was typed in the same save, so a refusal must leave the user's note in place as
        // well as keep the entry open.
        EXPECT_EQ(w->txtContributionNote->toPlainText(), QStringLiteral("kept note"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from Contributions")), 0);
}

TEST_F(ContributionsTab, AmountsAreStoredAsTheNumberMeantAndShownAsCurrency)
{
    struct Case {
        const char* typed;
        double stored;
        const char* shown; // en_US
    };
    // Separators, a leading plus with no integer digit and surrounding spaces are all accepted.
    // The display is en_US currency, with a negative amount in parentheses: -5 is stored as -5 and
    // shown as ($5.00).
    const Case cases[] = {
        {"-5", -5, "($5.00)"},
        {"1,234.50", 1234.5, "$1,234.50"},
        {"1234567.89", 1234567.89, "$1,234,567.89"},
        {" 7 ", 7, "$7.00"},
        {"0", 0, "$0.00"},
        {"+.25", 0.25, "$0.25"},
    };
    DisplayMembers* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptying the table first lets the single-row query and the one-row list check refer to
        // this case alone.
        env.exec(QStringLiteral("delete from Contributions"));
        save(w, QString::fromUtf8(c.typed));
        EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
        EXPECT_FALSE(inEntryMode(w));
        const QVariant stored = env.scalar(QStringLiteral("select ContributionAmount from Contributions"));
        // The amount must come back as a number rather than text. Either type passes, so a whole
        // amount such as 7 may be held as an integer.
        EXPECT_TRUE(stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::LongLong)
            << "stored as " << stored.typeName();
        EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored);
        ASSERT_EQ(w->lstContributions->topLevelItemCount(), 1);
        EXPECT_EQ(w->lstContributions->topLevelItem(0)->text(1), QString::fromUtf8(c.shown));
    }
}

TEST_F(ContributionsTab, AmountsAreExactWithinTheRangeAndFourDecimalsOfACurrencyColumn)
{
    struct Case {
        const char* typed;
        const char* stored; // the amount held, to its last decimal; nullptr: refused
        const char* shown;  // en_US
    };
    // A nullptr stored value means the amount is refused. The limits are the signed 64-bit range
    // divided by 10,000: 9223372036854775807 / 10000 = 922337203685477.5807. One step past either
    // end is refused, as is any nonzero fifth decimal. Trailing zeros are dropped, so 2.50000 is
    // held as 2.5. The display rounds to cents, so 0.0001 shows $0.00 and -0.0051 shows ($0.01).
    const Case cases[] = {
        {"99999999999999999999", nullptr, nullptr},
        {"12345678901234567.89", nullptr, nullptr},
        {"922337203685477.5808", nullptr, nullptr},
        {"-922337203685477.5809", nullptr, nullptr},
        {"1.23456", nullptr, nullptr},
        {"0.00001", nullptr, nullptr},
        {"922337203685477.5807", "922337203685477.5807", "$922,337,203,685,477.58"},
        {"-922337203685477.5808", "-922337203685477.5808", "($922,337,203,685,477.58)"},
        {"922,337,203,685,477", "922337203685477", "$922,337,203,685,477.00"},
        {"123456789012.3456", "123456789012.3456", "$123,456,789,012.35"},
        {"9007199254740.99", "9007199254740.99", "$9,007,199,254,740.99"},
        {"2.50000", "2.5", "$2.50"},
        {"0.0001", "0.0001", "$0.00"},
        {"-0.0051", "-0.0051", "($0.01)"},
    };
    // The amount the database holds, to its last decimal.
    auto held = [&] {
        const QVariant v = env.scalar(QStringLiteral("select ContributionAmount from Contributions"));
        // A double is printed to four decimals and any other type as text. Trailing zeros and a
        // bare point are then trimmed, so a double 2.5 becomes 2.5000 and then 2.5. Near 9.2e14 a
        // double cannot hold the last digits: its steps there are 0.125 apart. So the largest
        // cases match only when the value comes back as an integer or as text.
        QString text = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 4) : v.toString();
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0'))) text.chop(1);
            if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        }
        return text;
    };
    DisplayMembers* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        env.exec(QStringLiteral("delete from Contributions"));
        env.desktop.messages.clear();
        save(w, QString::fromUtf8(c.typed));
        // A refused case must show the message, stay in entry mode and store nothing. Then it
        // skips the display checks, since there is no row to show.
        if (!c.stored) {
            expectRefusal(QStringLiteral("Invalid contribution amount"));
            EXPECT_TRUE(inEntryMode(w));
            EXPECT_EQ(count(QStringLiteral("select count(*) from Contributions")), 0);
            continue;
        }
        EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
        EXPECT_EQ(held(), QString::fromUtf8(c.stored));
        ASSERT_EQ(w->lstContributions->topLevelItemCount(), 1);
        EXPECT_EQ(w->lstContributions->topLevelItem(0)->text(1), QString::fromUtf8(c.shown));
    }
}

TEST_F(ContributionsTab, AmountsFollowTheUsersLocale)
{
    // The current default locale is kept so that the German one set on the next line can be undone
    // at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DisplayMembers* w = open();
    // In German, the point groups thousands and the comma is the decimal mark, so this text means
    // 1234.5. The list then shows the euro sign after a non-breaking space.
    save(w, QStringLiteral("1.234,50"));
    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_DOUBLE_EQ(env.scalar(QStringLiteral("select ContributionAmount from Contributions")).toDouble(), 1234.5);
    ASSERT_EQ(w->lstContributions->topLevelItemCount(), 1);
    EXPECT_EQ(w->lstContributions->topLevelItem(0)->text(1), QStringLiteral("1.234,50\u00a0€"));
    // The decimal point of another locale is refused rather than misread.
    save(w, QStringLiteral("1234.5"));
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Invalid contribution amount"));
    QLocale::setDefault(before);
}

TEST_F(ContributionsTab, TwoEqualSavesGiveTwoRowsAndTheTypingStays)
{
    DisplayMembers* w = open();
    click(w, "butAddContributions");
    EXPECT_TRUE(inEntryMode(w));
    QTest::keyClicks(w->txtContribution, QStringLiteral("25"));
    QTest::keyClicks(w->txtContributionNote, QStringLiteral("Dues for 'Spring'"));
    click(w, "cmdSaveContribution");
    EXPECT_FALSE(inEntryMode(w));

    click(w, "butAddContributions");
    // A successful save does not clear the fields: reopening the entry shows the same amount and
    // note, and a second save of them adds a second row.
    EXPECT_EQ(w->txtContribution->text(), QStringLiteral("25"));
    EXPECT_EQ(w->txtContributionNote->toPlainText(), QStringLiteral("Dues for 'Spring'"));
    click(w, "cmdSaveContribution");

    // The quotes in the note are doubled inside the SQL literal. The count of distinct ids shows
    // that two separate rows were written, not one row saved twice.
    EXPECT_EQ(count(QStringLiteral("select count(distinct ContributionId) from Contributions "
                                   "where ContributionNotes = 'Dues for ''Spring''' and ContributionAmount = 25")),
              2);
    ASSERT_EQ(w->lstContributions->topLevelItemCount(), 2);
    const QString date = w->lstContributions->topLevelItem(0)->text(0);
    EXPECT_FALSE(date.isEmpty());
    // The date column must match the stored date passed through db::displayText, the same
    // formatter the list is expected to use.
    EXPECT_EQ(date, db::displayText(env.scalar(QStringLiteral("select ContributionDate from Contributions"))));
    EXPECT_EQ(w->lstContributions->topLevelItem(0)->text(2), QStringLiteral("Dues for 'Spring'"));
}

TEST_F(ContributionsTab, CancelKeepsTheTypedContribution)
{
    DisplayMembers* w = open();
    click(w, "butAddContributions");
    QTest::keyClicks(w->txtContribution, QStringLiteral("40"));
    QTest::keyClicks(w->txtContributionNote, QStringLiteral("pledge"));
    // Cancel goes back to the list without writing a row, yet keeps the typing for the next time
    // add is clicked.
    click(w, "CmdCancelContribution");

    EXPECT_FALSE(inEntryMode(w));
    EXPECT_TRUE(w->butAddContributions->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Contributions")), 0);
    click(w, "butAddContributions");
    EXPECT_EQ(w->txtContribution->text(), QStringLiteral("40"));
    EXPECT_EQ(w->txtContributionNote->toPlainText(), QStringLiteral("pledge"));
}

} // namespace

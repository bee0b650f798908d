/*
 * Checks how contribution amounts, held as whole ten-thousandths in a qint64, are stored and read
 * back. The fixture parses typed text, stores it with the member window's insert statement, asks
 * the database which storage class it used, reads it back with amounts::fromStored and formats it
 * as en_US currency. The first test walks fixed cases, then checks that the database counts
 * negatives and orders the numeric rows as the sorted amounts. The second sweeps runs of
 * consecutive amounts and demands number storage exactly where the nearest double prints back the
 * same four decimals, and blob otherwise.
 */
#include "members/Amounts.h"
#include "members/Statements.h"
#include "db/Connection.h"
#include "tests/support/TestDatabase.h"

#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace testing_support;

namespace {

// Contribution amounts as the database holds them: a number (integer or
// real) wherever one gives the amount back to its four decimals, so that
// the database compares and sorts them as amounts.
class StoredAmounts : public DbTest {
protected:
    // Stores the amount as the member window does and returns the
    // contribution's key.
    qint64 store(qint64 amount)
    {
        env.exec(members::statements::contributionInsert(1, amount, QString()).text());
        // Takes the largest ContributionId as the new row's key, which holds as long as each
        // insert gets a key above every earlier one.
        return env.scalar(QStringLiteral("select max(ContributionId) from Contributions")).toLongLong();
    }

    // Gives the database's typeof for the stored value; the cases below expect "integer", "real"
    // or "blob".
    QString storageOf(qint64 contribution)
    {
        return env
            .scalar(QStringLiteral("select typeof(ContributionAmount) from Contributions where ContributionId = %1")
                        .arg(contribution))
            .toString();
    }

    // Converts the raw column value back to ten-thousandths, so a test can compare the optional
    // directly with the parsed amount.
    std::optional<qint64> readBack(qint64 contribution)
    {
        return amounts::fromStored(
            env.scalar(QStringLiteral("select ContributionAmount from Contributions where ContributionId = %1")
                           .arg(contribution)));
    }

    // What the member window lists for the stored amount.
    QString listed(qint64 contribution)
    {
        // An amount that does not read back lists as zero here, so a failed read also shows up as
        // a wrong listing.
        return amounts::currencyText(readBack(contribution).value_or(0),
                                     QLocale(QLocale::English, QLocale::UnitedStates));
    }

    static qint64 parsed(const char* typed)
    {
        // The C locale means the cases use a dot for decimals and no group separators; text that
        // does not parse fails the test and counts as zero.
        const std::optional<qint64> amount = amounts::parse(QString::fromLatin1(typed), QLocale::c());
        EXPECT_TRUE(amount) << typed;
        return amount.value_or(0);
    }
};

TEST_F(StoredAmounts, AnAmountADoubleGivesBackIsStoredAsANumber)
{
    // Listings round to cents and show negatives in parentheses: "123456789012.3456" lists as
    // "$123,456,789,012.35", and "-0.0001" rounds to zero, which lists as "$0.00" with no
    // parentheses.
    const struct {
        const char* typed;
        const char* storage;
        const char* listed; // en_US
    } cases[] = {
        {"100000000000.5", "real", "$100,000,000,000.50"},
        {"-250000000000.75", "real", "($250,000,000,000.75)"},
        {"25", "integer", "$25.00"},
        {"-5", "integer", "($5.00)"},
        {"0.0001", "real", "$0.00"},
        {"-0.0001", "real", "$0.00"},
        {"12.5", "real", "$12.50"},
        {"123456789012.3456", "real", "$123,456,789,012.35"},
        {"900719925474.0994", "real", "$900,719,925,474.10"},
        {"1000000000000.5", "real", "$1,000,000,000,000.50"},
        {"-1000000000000.0001", "real", "($1,000,000,000,000.00)"},
        {"922337203685477.5", "real", "$922,337,203,685,477.50"},
        {"-922337203685477.5", "real", "($922,337,203,685,477.50)"},
        {"922337203685477", "integer", "$922,337,203,685,477.00"},
        {"-922337203685477", "integer", "($922,337,203,685,477.00)"},
        // No double gives these back: they keep their digits.
        {"922337203685477.5807", "blob", "$922,337,203,685,477.58"},
        {"-922337203685477.5808", "blob", "($922,337,203,685,477.58)"},
        {"900719925474.0993", "blob", "$900,719,925,474.10"},
        {"9007199254740.99", "blob", "$9,007,199,254,740.99"},
        {"1000000000000.0003", "blob", "$1,000,000,000,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const qint64 amount = parsed(c.typed);
        const qint64 key = store(amount);
        EXPECT_EQ(storageOf(key), QString::fromLatin1(c.storage));
        // Whatever the storage class, the read-back must equal the parsed amount exactly.
        EXPECT_EQ(readBack(key), amount);
        EXPECT_EQ(listed(key), QString::fromLatin1(c.listed));
    }

    // The database compares and sorts the numbers as amounts.
    std::vector<qint64> numbers;
    // Blobs sort after every number in the database, so only the numeric rows are expected to
    // follow the amounts' order.
    for (const auto& c : cases)
        if (QLatin1String(c.storage) != QLatin1String("blob")) numbers.push_back(parsed(c.typed));
    const auto negatives = std::count_if(numbers.begin(), numbers.end(), [](qint64 a) { return a < 0; });
    // Counts the negative numeric rows among those the loop above stored; both sides leave blobs
    // out.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from Contributions where ContributionAmount < 0 "
                                        "and typeof(ContributionAmount) <> 'blob'"))
                  .toLongLong(),
              negatives);
    // The database's own order by, read through a second connection to the same file, must match
    // the amounts sorted as integers.
    std::sort(numbers.begin(), numbers.end());
    db::Connection connection;
    connection.open(env.databasePath());
    std::vector<qint64> sorted;
    for (db::Recordset rs = connection.query(QStringLiteral("select ContributionAmount from Contributions where "
                                                            "typeof(ContributionAmount) <> 'blob' "
                                                            "order by ContributionAmount"));
         !rs.eof(); rs.moveNext())
        sorted.push_back(amounts::fromStored(rs.value(QStringLiteral("ContributionAmount"))).value_or(0));
    EXPECT_EQ(sorted, numbers);
}

TEST_F(StoredAmounts, EveryAmountThatSomeDoubleGivesBackIsANumber)
{
    // Runs of amounts a ten-thousandth apart, where doubles are finest, where
    // their spacing passes a ten-thousandth and at the ends of the range.
    const char* starts[] = {"-0.0010", "99999999999.9990", "549755813887.9990", "900719925474.0980",
                            "1000000000000", "-4503599627370.496", "922337203685477.4990", "-922337203685477.5000"};
    // Each start is parsed to ten-thousandths and followed by nineteen more amounts, so each run
    // spans twenty consecutive values.
    for (const char* start : starts) {
        const qint64 first = parsed(start);
        for (qint64 amount = first; amount < first + 20; ++amount) {
            // The double nearest the amount (strtod rounds correctly) is the
            // best any double does.
            const QString digits = QString::number(amount / 10000) + QLatin1Char('.')
                                   + QString::number(std::abs(amount % 10000)).rightJustified(4, QLatin1Char('0'));
            // For amounts between -1 and 0 the integer part prints as "0" without a sign, so the
            // minus is added here: -10 gives "0.0010", then "-0.0010". At -10000 the division
            // already gives "-1", so no minus is added.
            const QString text = (amount < 0 && amount > -10000 ? QStringLiteral("-") : QString()) + digits;
            const double nearest = std::strtod(text.toLatin1().constData(), nullptr);
            // Number storage is required exactly when the nearest double, printed with four
            // decimals, reproduces the text.
            const bool aNumberGivesItBack = QString::number(nearest, 'f', 4) == text;
            SCOPED_TRACE(text.toStdString());
            const qint64 key = store(amount);
            const QString storage = storageOf(key);
            if (aNumberGivesItBack)
                EXPECT_TRUE(storage == QLatin1String("real") || storage == QLatin1String("integer"))
                    << storage.toStdString();
            else
                EXPECT_EQ(storage, QStringLiteral("blob"));
            // Every amount must read back unchanged, whichever storage class it got.
            EXPECT_EQ(readBack(key), amount);
        }
    }
}

} // namespace

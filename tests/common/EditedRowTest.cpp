#include "common/EditedRow.h"

#include "common/Database.h"
#include "db/Recordset.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

using namespace testing_support;
using common::EditedRow;

namespace {

// A stored text is chosen among a list's entries as the edit windows need
// it, in a drop-down and in a list box alike; a text that matches no entry
// is shown as an entry of its own and written back unchanged.
TEST(EditedRowLists, AStoredTextIsChosenOrKeptAsAnEntryOfItsOwn)
{
    struct Case {
        const char* stored;
        bool ignoringCase;
        const char* shown; // the entry chosen, or the stored text kept as an entry of its own
        bool ownEntry;
    };
    const Case cases[] = {
        {"Gala", false, "Gala", false},   {"Gala  ", false, "Gala", false}, {"gala", false, "gala", true},
        {"gala", true, "Gala", false},    {"ÉTÉ", true, "été", false},      {"Picnic", true, "Picnic", true},
        {"", false, "", false},
    };
    const QStringList entries = {QStringLiteral("Gala"), QStringLiteral("été"), QStringLiteral("Dinner")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QComboBox dropDown;
        dropDown.addItems(entries);
        QListWidget listBox;
        listBox.addItems(entries);
        for (const EditedRow::Field& field :
             {EditedRow::list(QStringLiteral("Name"), QStringLiteral("Name"), &dropDown, c.ignoringCase),
              EditedRow::list(QStringLiteral("Name"), QStringLiteral("Name"), &listBox, c.ignoringCase)}) {
            field.set(QStringLiteral("Dinner")); // a choice from before goes
            field.set(QString::fromUtf8(c.stored));
            EXPECT_EQ(field.get(), QString::fromUtf8(c.shown));
        }
        EXPECT_EQ(dropDown.count(), entries.size() + (c.ownEntry ? 1 : 0));
        EXPECT_EQ(listBox.count(), entries.size() + (c.ownEntry ? 1 : 0));
    }
}

// Two rows saved together: when one of them is gone, nothing of the other is
// written either; a conflict in either is asked about once.
class SavingRows : public EnvTest {
protected:
    void SetUp() override
    {
        memberId = env.insert(QStringLiteral("MemberInformation"),
                              {{"FirstName", "Ada"}, {"LastName", "Byron"}, {"City", "London"}});
        employerId = env.insert(QStringLiteral("EmployerInformation"), {{"MemberId", memberId}, {"Name", "Mill"}});
        member = std::make_unique<EditedRow>(std::vector<EditedRow::Field>{
            EditedRow::box(QStringLiteral("FirstName"), QStringLiteral("First Name"), &firstName),
            EditedRow::box(QStringLiteral("City"), QStringLiteral("City"), &city)});
        employer = std::make_unique<EditedRow>(std::vector<EditedRow::Field>{
            EditedRow::box(QStringLiteral("Name"), QStringLiteral("Employer Name"), &employerName)});
        db::Connection connection = common::openConnection();
        member->show(EditedRow::select(connection, QStringLiteral("MemberInformation"), memberKey()));
        employer->show(EditedRow::select(connection, QStringLiteral("EmployerInformation"), memberKey()));
    }
    QList<EditedRow::Key> memberKey() const { return {{QStringLiteral("MemberId"), memberId}}; }
    std::vector<common::RowSave> rows()
    {
        return {{member.get(), QStringLiteral("the member"), QStringLiteral("MemberInformation"), memberKey(), {}},
                {employer.get(), QStringLiteral("the employer"), QStringLiteral("EmployerInformation"), memberKey(),
                 {}}};
    }

    qint64 memberId = 0;
    qint64 employerId = 0;
    QLineEdit firstName, city, employerName;
    std::unique_ptr<EditedRow> member, employer;
};

TEST_F(SavingRows, NothingIsWrittenWhenOneOfTheRowsIsGone)
{
    firstName.setText(QStringLiteral("Augusta"));
    env.exec(QStringLiteral("DELETE * FROM EmployerInformation"));
    EXPECT_EQ(common::saveEditedRows(nullptr, rows()), common::SaveOutcome::NotFound);
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT FirstName FROM MemberInformation")).toString(), "Ada");
}

TEST_F(SavingRows, OnlyChangedFieldsAreWrittenAndAConflictIsAskedAboutOnce)
{
    firstName.setText(QStringLiteral("Augusta"));
    employerName.setText(QStringLiteral("Engine Works"));
    env.exec(QStringLiteral("UPDATE MemberInformation SET City = 'Paris', FirstName = 'Ann'"));
    env.exec(QStringLiteral("UPDATE EmployerInformation SET Name = 'Loom'"));

    env.desktop.answers.push_back(platform::Answer::No); // keep what is stored
    EXPECT_EQ(common::saveEditedRows(nullptr, rows()), common::SaveOutcome::Saved);
    ASSERT_EQ(env.desktop.messageTexts().size(), 1);
    EXPECT_TRUE(env.desktop.lastMessage().text.contains("First Name: now \"Ann\", in this window \"Augusta\""));
    EXPECT_TRUE(env.desktop.lastMessage().text.contains("Employer Name: now \"Loom\""));
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT FirstName FROM MemberInformation")).toString(), "Ann");
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT City FROM MemberInformation")).toString(), "Paris");
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT Name FROM EmployerInformation")).toString(), "Loom");
    // The window now shows what is stored.
    EXPECT_EQ(firstName.text(), "Ann");
    EXPECT_EQ(city.text(), "Paris");
}

} // namespace

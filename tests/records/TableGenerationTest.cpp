#include "db/Sql.h"
#include "platform/Platform.h"
#include "records/DisplayInformation.h"
#include "tests/records/DesignerFixture.h"

#include <QDate>

using namespace testing_support;
using platform::Answer;

namespace {

class GenerationTest : public DesignerTest {
protected:
    // The columns of a table, in order; empty when there is no such table.
    QStringList columns(const QString& table)
    {
        QStringList out;
        db::Connection c;
        c.open(env.databasePath());
        // quoteText makes the table name a quoted string argument, so names with spaces such as
        // "Personal Information" work. An unknown table yields no rows, hence the empty list.
        db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("SELECT name FROM pragma_table_info(%1) ORDER BY cid")
                                               .arg(db::quoteText(table))));
        for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("name"));
        return out;
    }

    // Designs a tab with these fields in the window (nothing saved).
    static void design(DatabaseGenerator* w, const QString& caption, const QStringList& fields)
    {
        addTab(w, caption);
        // Selecting the new last tab makes the following addField calls go to it rather than to
        // the tab that was current before; settle lets the tab change be handled first.
        w->TabStrip1->setCurrentIndex(w->TabStrip1->count() - 1);
        settle();
        for (const QString& f : fields) addField(w, f);
    }

    void generate(DatabaseGenerator* w, Answer saveFirst)
    {
        // The answer is queued before the click because the save-first question is asked while the
        // click is handled.
        env.desktop.answers.push_back(saveFirst);
        click(w->cmdGenerateDatebase);
    }
};

TEST_F(GenerationTest, ANewTabGetsItsTableWithKeyLinkDateAndOneTextColumnPerField)
{
    DatabaseGenerator* w = open();
    design(w, QStringLiteral("Contacts"), {QStringLiteral("Phone"), QStringLiteral("Fax")});
    generate(w, Answer::No);
    // A single message means the save-first question was the only thing shown, with no error
    // report after the generation.
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    const auto asked = env.desktop.messages.front();
    EXPECT_EQ(asked.text, QStringLiteral("Save Current Layout before proceeding"));
    EXPECT_EQ(asked.title, QStringLiteral("Quillon"));
    EXPECT_EQ(asked.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(asked.icon, platform::Icon::None);

    // The expected order is the tab name plus Id as key, the PersonalInformationId link, the tab
    // name plus Date, then one column per field in the order the fields were added.
    EXPECT_EQ(columns(QStringLiteral("Contacts")),
              (QStringList{QStringLiteral("ContactsId"), QStringLiteral("PersonalInformationId"),
                           QStringLiteral("ContactsDate"), QStringLiteral("Phone"), QStringLiteral("Fax")}));
    // The key counts up by itself and never reuses a deleted row's number;
    // the date is today's; the fields hold text or nothing.
    env.exec(QStringLiteral("INSERT INTO Contacts (PersonalInformationId, Phone) VALUES (1, '555 0100')"));
    env.exec(QStringLiteral("INSERT INTO Contacts (PersonalInformationId) VALUES (2)"));
    env.exec(QStringLiteral("DELETE * FROM Contacts WHERE PersonalInformationId = 2"));
    // Rows 1 and 2 get keys 1 and 2, and row 2 is deleted. If keys were reused, this insert would
    // get 2 again; expecting max 3 proves it gets a fresh number.
    env.exec(QStringLiteral("INSERT INTO Contacts (PersonalInformationId, Fax) VALUES (3, '0044 20')"));
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT max(ContactsId) FROM Contacts")).toInt(), 3);
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT ContactsDate FROM Contacts WHERE ContactsId = 1")).toDateTime().date(),
              QDate::currentDate());
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT Phone FROM Contacts WHERE ContactsId = 1")).toString(),
              QStringLiteral("555 0100"));
    // Fax was not given in the first insert, so it reads back as null rather than as an empty
    // string.
    EXPECT_TRUE(env.scalar(QStringLiteral("SELECT Fax FROM Contacts WHERE ContactsId = 1")).isNull());
    // The record view's reading of the tab.
    EXPECT_EQ(env.scalar(QStringLiteral("select * from [Contacts] where PersonalInformationId=3")).toInt(), 3);
    // "No" leaves the stored layout alone.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from TabInfo")).toInt(), 1);
    EXPECT_EQ(env.desktop.messages.size(), 1u);
}

TEST_F(GenerationTest, ASecondGenerationAddsOnlyTheNewFieldsAndKeepsTheRows)
{
    DatabaseGenerator* w = open();
    design(w, QStringLiteral("Contacts"), {QStringLiteral("Phone"), QStringLiteral("Fax")});
    generate(w, Answer::No);
    // This row must still be there after the second generation, which shows the table is altered
    // rather than rebuilt.
    env.exec(QStringLiteral("INSERT INTO Contacts (PersonalInformationId, Phone) VALUES (1, '555 0100')"));
    addField(w, QStringLiteral("Mobile"));
    // A field of the first tab, which the shipped table lacks.
    w->TabStrip1->setCurrentIndex(0);
    settle();
    addField(w, QStringLiteral("Title"));
    generate(w, Answer::No);
    // Mobile is appended after the existing columns; nothing else in Contacts changes.
    EXPECT_EQ(columns(QStringLiteral("Contacts")),
              (QStringList{QStringLiteral("ContactsId"), QStringLiteral("PersonalInformationId"),
                           QStringLiteral("ContactsDate"), QStringLiteral("Phone"), QStringLiteral("Fax"),
                           QStringLiteral("Mobile")}));
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT Phone FROM Contacts")).toString(), QStringLiteral("555 0100"));
    // The new column accepts NULL even though the table already holds a row.
    EXPECT_NO_THROW(env.exec(QStringLiteral("UPDATE Contacts SET Mobile = NULL")));
    EXPECT_EQ(columns(QStringLiteral("Personal Information")).last(), QStringLiteral("Title"));
    // Adding Title to the Personal Information tab must not add a second copy of its link column.
    EXPECT_EQ(columns(QStringLiteral("Personal Information")).count(QStringLiteral("PersonalInformationId")), 1);
}

TEST_F(GenerationTest, TabsThatCannotHaveTheirTablesAreReportedAndTheOthersStillGenerated)
{
    // Layout rows stored by hand: a tab named like a table of the program,
    // and a field without a name on a tab whose table exists.
    env.exec(QStringLiteral("INSERT INTO TabInfo (TabNam, TabDescription) VALUES ('tabinfo', '')"));
    // %1 is the field name and %2 the tab's name; the SELECT picks that tab's TabId, so the row
    // lands on the named tab.
    const QString field = QStringLiteral(
        "INSERT INTO FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, fieldLeft, fieldTop, labelLeft, "
        "labelTop, fieldWidth) SELECT TabId, '%1', '', 9, '3120', '2000', '240', '2000', '2895' FROM TabInfo WHERE "
        "TabNam = '%2'");
    env.exec(field.arg(QStringLiteral("Extra"), QStringLiteral("tabinfo")));
    env.exec(field.arg(QStringLiteral("Title"), QStringLiteral("Personal Information")));
    // An empty QString gives the field an empty name on a tab whose table already exists.
    env.exec(field.arg(QString(), QStringLiteral("Personal Information")));
    DatabaseGenerator* w = open();
    // Two tabs are expected: the one stored before the test and the hand-stored 'tabinfo'.
    ASSERT_EQ(w->TabStrip1->count(), 2);
    design(w, QStringLiteral("Contacts"), {QStringLiteral("Phone")});
    generate(w, Answer::No);
    // The save-first question comes first, then one critical report that lists every tab that
    // failed.
    ASSERT_EQ(env.desktop.messages.size(), 2u);
    const auto said = env.desktop.lastMessage();
    EXPECT_EQ(said.icon, platform::Icon::Critical);
    EXPECT_TRUE(said.text.contains(QStringLiteral("\"tabinfo\": \"tabinfo\" is the name of one of the program's own tables.")))
        << said.text.toStdString();
    EXPECT_TRUE(said.text.contains(QStringLiteral("\"Personal Information\": A column needs a name.")))
        << said.text.toStdString();
    // Contacts was generated, so the report does not name it.
    EXPECT_FALSE(said.text.contains(QStringLiteral("Contacts"))) << said.text.toStdString();
    // A tab whose name clashes with a program table must leave that table unaltered.
    EXPECT_FALSE(columns(QStringLiteral("TabInfo")).contains(QStringLiteral("Extra")));
    // The failed tab's columns are added all together or not at all.
    EXPECT_FALSE(columns(QStringLiteral("Personal Information")).contains(QStringLiteral("Title")));
    // Contacts still got its Phone column, although other tabs failed in the same generation.
    EXPECT_EQ(columns(QStringLiteral("Contacts")).last(), QStringLiteral("Phone"));
}

TEST_F(GenerationTest, YesSavesTheLayoutFirstAndNoLeavesItAsItWas)
{
    // Both answers run against one database, so each pass closes the window and drops Contacts,
    // and the next pass starts from the same state.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        DatabaseGenerator* w = open();
        const QStringList before = storedLayout();
        design(w, QStringLiteral("Contacts"), {QStringLiteral("Phone")});
        generate(w, answer);
        EXPECT_EQ(columns(QStringLiteral("Contacts")).last(), QStringLiteral("Phone"));
        if (answer == Answer::No) {
            EXPECT_EQ(storedLayout(), before);
        } else {
            // "Yes" stores exactly one entry more: the Phone field of the new tab.
            EXPECT_EQ(storedLayout().size(), before.size() + 1);
            EXPECT_TRUE(storedLayout().contains(QStringLiteral("Contacts/Phone//1/3120,295/240,295/2895")));
        }
        w->closeForm();
        settle();
        // With Contacts gone, the next pass generates the table again, and the check on its last
        // column stays meaningful.
        env.exec(QStringLiteral("DROP TABLE Contacts"));
    }
}

TEST_F(GenerationTest, ALayoutThatCannotBeSavedIsNotGenerated)
{
    // The trigger aborts every insert into FieldInfo, so saving the layout after "Yes" fails.
    env.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FieldInfo BEGIN SELECT RAISE(ABORT, 'refused'); "
                            "END"));
    DatabaseGenerator* w = open();
    design(w, QStringLiteral("Contacts"), {QStringLiteral("Phone")});
    generate(w, Answer::Yes);
    // The messages are the save-first question and the report that the save failed.
    ASSERT_EQ(env.desktop.messages.size(), 2u);
    EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QStringLiteral("The layout could not be saved.")));
    // A failed save stops the generation before any table is made.
    EXPECT_TRUE(columns(QStringLiteral("Contacts")).isEmpty());
}

TEST_F(GenerationTest, TheRecordViewShowsTheDesignedTabAndWritesItsGeneratedTable)
{
    DatabaseGenerator* w = open();
    design(w, QStringLiteral("Medical History"), {QStringLiteral("Blood Group"), QStringLiteral("Allergies")});
    // Text1[2] is the Allergies box (Label1[2] names it later). It is dragged so the test can
    // check that the record view takes its position from the saved layout.
    drag(w->Text1[2], QPoint(40, 60));
    const QRect allergies = at(w->Text1[2]);
    generate(w, Answer::Yes);
    // The only message is the save-first question; on failure the streamed text shows what was
    // reported instead.
    ASSERT_EQ(env.desktop.messages.size(), 1u) << env.desktop.lastMessage().text.toStdString();
    w->closeForm();
    settle();

    main->openClientRecord(QStringLiteral("New Member Information"), QStringLiteral("New"), 0);
    settle();
    auto* view = qobject_cast<DisplayInformation*>(main->mdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(view);
    // Text1[3] on the first tab takes the last name, which the final query uses to find the
    // record.
    QTest::keyClicks(view->Text1[3], QStringLiteral("Lee"));
    view->TabStrip1->setCurrentIndex(1);
    settle();
    // The second tab of the record view is the designed one.
    ASSERT_EQ(view->selectedCaption(), QStringLiteral("Medical History"));
    ASSERT_EQ(view->Text1.size(), 3);
    EXPECT_EQ(view->Label1[2]->text(), QStringLiteral("Allergies"));
    // The view places the box at the dragged position, with width 2895 and height 375 given in
    // twips.
    EXPECT_EQ(view->Text1[2]->geometry(), platform::twipsRect(allergies.x(), allergies.y(), 2895, 375));
    QTest::keyClicks(view->Text1[1], QStringLiteral("AB"));
    QTest::keyClicks(view->Text1[2], QStringLiteral("Penicillin"));
    // cmdEdit writes the record; the query then reaches the Medical History row through the
    // Personal Information row whose last name is Lee.
    click(view->cmdEdit);
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT Allergies FROM [Medical History] WHERE PersonalInformationId = "
                                        "(SELECT PersonalInformationId FROM [Personal Information] "
                                        "WHERE [Last Name] = 'Lee')")),
              QVariant(QStringLiteral("Penicillin")));
}

} // namespace

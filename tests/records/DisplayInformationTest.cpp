/*
 * Drives the client record window, DisplayInformation, from end to end: each test opens it through
 * the main window's opener, either in "New" mode with id 0 or in view mode with an empty mode
 * string. It then types and clicks as a user would and checks both the window and the rows in the
 * database. The fixture seeds two layout tabs, each with its generated table, next to the shipped
 * Personal Information tab. Helpers find boxes by their tooltip, switch tabs by clicking them and
 * read list cells. env.desktop records each message and dialog and hands out queued answers and
 * file names in order.
 */
#include "records/DisplayInformation.h"

#include "core/MDIBaseForm.h"
#include "db/Sql.h"
#include "members/frmMeeting.h"
#include "platform/Platform.h"
#include "records/frmDocumentExp.h"
#include "tests/support/Layout.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

using namespace testing_support;
using platform::Answer;

namespace {

// A designed layout as the record designer stores it: the shipped tab
// "Personal Information" (First, Middle and Last Name), then "Medical
// History" and "Contacts", each with its generated table.
class RecordViewTest : public EnvTest {
protected:
    // The environment's database already holds the Personal Information tab with its three fields;
    // the two tabs added here get display orders after those.
    void SetUp() override
    {
        // Creates the main window first, so the MDIBaseForm singleton that open() goes through
        // exists.
        env.mainWindow();
        // Each field's label top repeats the field top (see addTab), so Blood Type and Allergies
        // stand in two rows, at tops 295 and 710.
        addTab(QStringLiteral("Medical History"), QStringLiteral("Health"),
               {{"Blood Type", "3240", "295", "4000"}, {"Allergies", "3240", "710", "6000"}});
        addTab(QStringLiteral("Contacts"), QStringLiteral("How to reach the client"),
               {{"Phone", "3240", "295", "2895"}, {"Fax", "3240", "710", "2895"}});
    }

    // Positions are kept as text because FieldInfo stores them as strings, and addTab splices them
    // into its SQL without quoting.
    struct Field {
        const char* name;
        const char* left;
        const char* top;
        const char* width;
    };

    // A layout tab with its fields (ordered after every field stored so
    // far) and its table, as the table generation makes it.
    qint64 addTab(const QString& caption, const QString& description, std::initializer_list<Field> fields,
                  bool withTable = true)
    {
        // The new tab's id is what every FieldInfo row below links to; it is returned so that
        // tests can add more rows under it.
        const qint64 tab = env.insert(QStringLiteral("TabInfo"),
                                      {{QStringLiteral("TabNam"), caption}, {QStringLiteral("TabDescription"), description}});
        for (const Field& f : fields) {
            // Worked out again for each field, so every new field comes after all stored ones: if
            // the highest stored order is N, the fields get N+1, N+2 and so on in list order. On
            // an empty FieldInfo, max() is null, toLongLong() gives 0 and the first field gets
            // order 1.
            const qint64 order = env.scalar(QStringLiteral("select max(FieldDisplayOrder) from FieldInfo")).toLongLong() + 1;
            // labelLeft is always 240 and labelTop reuses the field's top (%5 appears twice); only
            // the field name goes through quoteText.
            env.exec(QStringLiteral("insert into FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, "
                                    "fieldLeft, fieldTop, labelLeft, labelTop, fieldWidth) values (%1, %2, '', %3, "
                                    "'%4', '%5', '240', '%5', '%6')")
                         .arg(tab)
                         .arg(db::quoteText(QString::fromUtf8(f.name)))
                         .arg(order)
                         .arg(QLatin1String(f.left), QLatin1String(f.top), QLatin1String(f.width)));
        }
        // withTable false gives a tab whose table was never generated, for the tests on missing
        // tables.
        if (withTable) {
            // The key and date columns are named from the caption with its spaces removed:
            // "Medical History" gives MedicalHistoryId and MedicalHistoryDate.
            const QString k = QString(caption).remove(QLatin1Char(' '));
            // The table's own autoincrement key, the PersonalInformationId link, a date column
            // that defaults to the start of the current local day, then one TEXT column per field.
            QString sql = QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY AUTOINCREMENT, "
                                         "PersonalInformationId INTEGER, %3 DATETIME DEFAULT (datetime('now', "
                                         "'localtime', 'start of day'))")
                              .arg(db::quoteIdentifier(caption), db::quoteIdentifier(k + QStringLiteral("Id")),
                                   db::quoteIdentifier(k + QStringLiteral("Date")));
            for (const Field& f : fields) sql += QStringLiteral(", %1 TEXT").arg(db::quoteIdentifier(QString::fromUtf8(f.name)));
            // The closing parenthesis comes after the field columns, so a tab without fields still
            // gets a valid table of its three fixed columns.
            env.exec(sql + QStringLiteral(")"));
        }
        return tab;
    }

    qint64 addRecord(const QString& first, const QString& last)
    {
        // Only first and last name are set, so Middle Name stays null; Active is left to the
        // table, and the delete test expects it to read 1.
        return env.insert(QStringLiteral("Personal Information"),
                          {{QStringLiteral("First Name"), first}, {QStringLiteral("Last Name"), last}});
    }

    // Opens the record view as the main window's opener does.
    DisplayInformation* open(const QString& mode, qlonglong id, const QString& name = QStringLiteral("Client"))
    {
        // The same call the main window makes, so the title, the mode handling and the MDI
        // registration all follow the program's own path.
        MDIBaseForm::instance()->openClientRecord(name, mode, id);
        settle();
        DisplayInformation* found = nullptr;
        // Each match overwrites the last one, and subWindowList() defaults to creation order, so
        // with several record windows open the newest one is returned.
        for (QMdiSubWindow* s : MDIBaseForm::instance()->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<DisplayInformation*>(s->widget())) found = w;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed lookup hands null to the caller.
        EXPECT_TRUE(found);
        return found;
    }

    static QStringList tabs(DisplayInformation* w)
    {
        QStringList out;
        // tabCaption(i) gives the stored caption, so "Notes & Remarks" is compared unescaped even
        // though the tab bar's own text doubles the ampersand.
        for (int i = 0; i < w->TabStrip1->count(); ++i) out << w->tabCaption(i);
        return out;
    }

    // Clicks the tab with this caption (the first when several have it).
    static void tab(DisplayInformation* w, const QString& caption, int which = 0)
    {
        for (int i = 0; i < w->TabStrip1->count(); ++i) {
            // which counts down over the tabs that match: the post-decrement tests the old value,
            // so which = 1 skips the first match (turning it into 0) and clicks the second.
            if (w->tabCaption(i) != caption || which-- > 0) continue;
            // Clicking the centre of the tab's rectangle goes through the tab bar's mouse
            // handling, so the window's tab-change code runs as it does for a user.
            QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(i).center());
            settle();
            // Inside a void helper, ASSERT and FAIL end only this helper; the calling test goes on
            // after recording the failure.
            ASSERT_EQ(w->selectedCaption(), caption);
            return;
        }
        FAIL() << "no tab " << caption.toStdString();
    }

    // The box of a field on the shown tab.
    static QLineEdit* box(DisplayInformation* w, const QString& field)
    {
        // Slot 0 never holds a field (an empty tab leaves Text1 at size 1), so the search starts
        // at 1; the tooltip holds the field's name.
        for (qsizetype i = 1; i < w->Text1.size(); ++i)
            if (w->Text1[i]->toolTip() == field) return w->Text1[i];
        ADD_FAILURE() << "no box " << field.toStdString() << " on " << w->selectedCaption().toStdString();
        return nullptr;
    }

    // Types into a box as a user does: what was there is replaced.
    static void type(DisplayInformation* w, const QString& field, const QString& text)
    {
        QLineEdit* b = box(w, field);
        ASSERT_TRUE(b);
        // Focus comes first so that the key events reach the box; select-all followed by Delete
        // clears it, and keyClicks then types one key at a time, firing the box's edit signals as
        // real typing does.
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
    }

    // The texts of the shown boxes, in field order.
    static QStringList shown(DisplayInformation* w)
    {
        QStringList out;
        // The same slot order that box() searches, which the layout test shows follows the fields'
        // display order.
        for (qsizetype i = 1; i < w->Text1.size(); ++i) out << w->Text1[i]->text();
        return out;
    }

    static void click(QPushButton* b)
    {
        // Checked before clicking, so a test never presses a button the user could not see; the
        // message names the hidden button.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString() << " is hidden";
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    // Every cell of the list, row by row.
    static std::vector<QStringList> rows(DisplayInformation* w)
    {
        std::vector<QStringList> out;
        for (int r = 0; r < w->ListView1->topLevelItemCount(); ++r) {
            QStringList cells;
            // Only top-level items, in list order; every row is read across all columns, and a
            // cell with no text reads as an empty string.
            for (int c = 0; c < w->ListView1->columnCount(); ++c) cells << w->ListView1->topLevelItem(r)->text(c);
            out.push_back(cells);
        }
        return out;
    }

    static bool isOpen(DisplayInformation* w)
    {
        // A closed window leaves the MDI area's list, so finding it there means it is still open.
        for (QMdiSubWindow* s : MDIBaseForm::instance()->mdiArea()->subWindowList())
            if (s->widget() == w) return true;
        return false;
    }

    // A null result turns into an empty string here and into 0 in count().
    QString text(const QString& sql) { return env.scalar(sql).toString(); }
    qint64 count(const QString& sql) { return env.scalar(sql).toLongLong(); }

    QString file(const QString& name, const QByteArray& bytes)
    {
        // Upload sources are kept in their own "outside" folder, which is created on demand;
        // writeFile returns the path that is written.
        QDir().mkpath(env.path(QStringLiteral("outside")));
        return writeFile(env.path(QStringLiteral("outside/") + name), bytes);
    }
};

// A button's caption and whether it is shown; "-" for hidden.
QString state(const QPushButton* b) { return b->isVisible() ? b->text() : QStringLiteral("-"); }

// ---------------------------------------------------------------- new, then view

TEST_F(RecordViewTest, ARecordCreatedInNewModeShowsAgainInViewModeWithEveryTabFilled)
{
    // Mode "New" with id 0 opens a blank record, and the third argument becomes the window title.
    DisplayInformation* w = open(QStringLiteral("New"), 0, QStringLiteral("New Member Information"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Member Information"));
    EXPECT_EQ(tabs(w), QStringList({"Personal Information", "Medical History", "Contacts"}));
    // In New mode cmdEdit reads Save and CmdClose reads Cancel, while Delete and the edit-mode
    // Cancel are hidden.
    EXPECT_EQ(QStringList({state(w->cmdEdit), state(w->cmdDelete), state(w->cmdCancel), state(w->CmdClose)}),
              QStringList({"Save", "-", "-", "Cancel"}));
    // The three boxes of Personal Information (First, Middle and Last Name), all empty.
    EXPECT_EQ(shown(w), QStringList({"", "", ""}));

    type(w, QStringLiteral("First Name"), QStringLiteral("Ann"));
    // The apostrophe here, and the semicolon and double quotes typed below, check that text with
    // quote characters is stored exactly as typed.
    type(w, QStringLiteral("Last Name"), QStringLiteral("O'Hara"));
    tab(w, QStringLiteral("Medical History"));
    type(w, QStringLiteral("Blood Type"), QStringLiteral("A+"));
    type(w, QStringLiteral("Allergies"), QStringLiteral("Pollen; \"dust\""));
    tab(w, QStringLiteral("Contacts"));
    type(w, QStringLiteral("Phone"), QStringLiteral("555-0101"));
    tab(w, QStringLiteral("Personal Information"));
    // In New mode, typing survives a change of tab; Middle Name was never typed, so it stays
    // empty.
    EXPECT_EQ(shown(w), QStringList({"Ann", "", "O'Hara"}));
    tab(w, QStringLiteral("Contacts"));
    type(w, QStringLiteral("Fax"), QStringLiteral("555-0102"));
    // Save collects the boxes of every tab, not only of the one on screen, and then closes the
    // window on success.
    click(w->cmdEdit); // "Save", with Contacts on screen
    EXPECT_FALSE(isOpen(w));
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();

    // The person table was empty before, so the highest id is the record just saved.
    const qint64 id = count("select max(PersonalInformationId) from [Personal Information]");
    EXPECT_EQ(text(QStringLiteral("select [Last Name] from [Personal Information] where PersonalInformationId = %1").arg(id)),
              QStringLiteral("O'Hara"));
    // A record created in New mode is stored as active.
    EXPECT_EQ(count(QStringLiteral("select Active from [Personal Information] where PersonalInformationId = %1").arg(id)), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from [Medical History] where PersonalInformationId = %1").arg(id)), 1);
    // One Medical History row in the whole table, so the save wrote no duplicate rows.
    EXPECT_EQ(count("select count(*) from [Medical History]"), 1);
    EXPECT_EQ(text(QStringLiteral("select Fax from Contacts where PersonalInformationId = %1").arg(id)),
              QStringLiteral("555-0102"));

    // What the other windows file under the record.
    env.exec(QStringLiteral("insert into Attachments (AttachmentsName, AttachmentVersion, PersonalInformationId) "
                            "values ('intake.pdf', 1, %1)")
                 .arg(id));
    // Two ObjectTbl rows; the document inserted below lies in object 2, whose name, Forms, later
    // shows in the first column of the Resources list.
    env.exec("insert into ObjectTbl values (1, 0, 'Root', 'Main Library')");
    env.exec("insert into ObjectTbl values (2, 1, 'Catagory', 'Forms')");
    const qint64 doc = env.insert(QStringLiteral("Resources"), {{QStringLiteral("ObjectIndex"), 2},
                                                                {QStringLiteral("DocumentName"), QStringLiteral("consent.doc")},
                                                                {QStringLiteral("DocuemntVersion"), 1}});
    // Pairs the document's id with the record's id, which puts it on this record's Resources tab.
    env.exec(QStringLiteral("insert into ReferenceInfo values (%1, %2)").arg(doc).arg(id));
    // Only the times of day count toward the duration: 09:15 to 10:40 is 85 minutes, shown below
    // as 01:25.
    env.exec(QStringLiteral("insert into MeetingInfo (PersonalInformationId, MeetingDate, MeetingType, MeetingSubject, "
                            "MeetingStartTime, MeetingEndTime) values (%1, '2026-12-14 00:00:00', 'Phone', 'Intake', "
                            "'1899-12-30 09:15:00', '1899-12-30 10:40:00')")
                 .arg(id));

    // An empty mode opens view mode, and only there do the three list tabs follow the layout tabs.
    DisplayInformation* v = open(QString(), id, QStringLiteral("Ann O'Hara"));
    EXPECT_EQ(tabs(v), QStringList({"Personal Information", "Medical History", "Contacts", "Attachments", "Resources",
                                    "Conferences/Meetings"}));
    EXPECT_EQ(shown(v), QStringList({"Ann", "", "O'Hara"}));
    // View mode makes the boxes read-only.
    EXPECT_TRUE(v->Text1[1]->isReadOnly());
    tab(v, QStringLiteral("Medical History"));
    EXPECT_EQ(shown(v), QStringList({"A+", "Pollen; \"dust\""}));
    tab(v, QStringLiteral("Contacts"));
    EXPECT_EQ(shown(v), QStringList({"555-0101", "555-0102"}));
    tab(v, QStringLiteral("Attachments"));
    ASSERT_EQ(rows(v).size(), 1u);
    // Column 0 of the Attachments list is the file name.
    EXPECT_EQ(rows(v)[0][0], QStringLiteral("intake.pdf"));
    tab(v, QStringLiteral("Resources"));
    ASSERT_EQ(rows(v).size(), 1u);
    EXPECT_EQ(rows(v)[0][0], QStringLiteral("Forms"));
    EXPECT_EQ(rows(v)[0][3], QStringLiteral("consent.doc"));
    tab(v, QStringLiteral("Conferences/Meetings"));
    ASSERT_EQ(rows(v).size(), 1u);
    // Column 5 holds the meeting's subject and column 4 its duration in hours and minutes.
    EXPECT_EQ(rows(v)[0][5], QStringLiteral("Intake"));
    EXPECT_EQ(rows(v)[0][4], QStringLiteral("01:25"));
}

// A failing save writes nothing at all and keeps the window as it was, so that a second Save can
// succeed.
TEST_F(RecordViewTest, ANewRecordThatCannotBeWrittenLeavesNothingHalfWrittenAndTheWindowOpen)
{
    // Without the Contacts table the save cannot finish; the counts below show that no row of the
    // other tabs survives the failure either.
    env.exec("drop table Contacts");
    DisplayInformation* w = open(QStringLiteral("New"), 0);
    type(w, QStringLiteral("First Name"), QStringLiteral("Ann"));
    tab(w, QStringLiteral("Medical History"));
    type(w, QStringLiteral("Blood Type"), QStringLiteral("B-"));
    click(w->cmdEdit);
    EXPECT_TRUE(isOpen(w));
    // Exactly one message, the failure notice, with nothing asked before it.
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QStringLiteral("The new client record could not be saved.")));
    EXPECT_EQ(count("select count(*) from [Personal Information]"), 0);
    EXPECT_EQ(count("select count(*) from [Medical History]"), 0);
    // Medical History was on screen at Save and still is, with the typed value and an empty
    // Allergies box.
    EXPECT_EQ(shown(w), QStringList({"B-", ""}));
    tab(w, QStringLiteral("Personal Information"));
    EXPECT_EQ(shown(w), QStringList({"Ann", "", ""}));

    // The window stays as it was: the boxes editable, Save and Cancel the
    // only ways on, and a second try saves.
    EXPECT_EQ(QStringList({state(w->cmdEdit), state(w->cmdDelete), state(w->cmdCancel), state(w->CmdClose)}),
              QStringList({"Save", "-", "-", "Cancel"}));
    EXPECT_FALSE(box(w, QStringLiteral("First Name"))->isReadOnly());
    type(w, QStringLiteral("Last Name"), QStringLiteral("Lee"));
    // Recreating the table lets the same window's second Save succeed without reopening it.
    env.exec("create table Contacts (ContactsId integer primary key autoincrement, PersonalInformationId integer, "
             "Phone text, Fax text)");
    click(w->cmdEdit);
    EXPECT_FALSE(isOpen(w));
    EXPECT_EQ(count("select count(*) from [Personal Information] where [Last Name] = 'Lee' and [First Name] = 'Ann'"), 1);
    // Blood Type typed before the failed attempt is saved by the second one, so the typing kept
    // through the failure is really used.
    EXPECT_EQ(count("select count(*) from [Medical History] where [Blood Type] = 'B-'"), 1);
}

TEST_F(RecordViewTest, ANewRecordSavedWithoutTypingGetsRowsWithEmptyFields)
{
    // A tab with no fields but with its generated table.
    addTab(QStringLiteral("Visits"), QString(), {});
    DisplayInformation* w = open(QStringLiteral("New"), 0);
    // Nothing typed: every layout field is stored as empty text, not as null.
    click(w->cmdEdit);
    EXPECT_FALSE(isOpen(w));
    EXPECT_EQ(count("select count(*) from [Personal Information] where [First Name] = ''"), 1);
    EXPECT_EQ(count("select count(*) from [Medical History] where [Blood Type] = ''"), 1);
    EXPECT_EQ(count("select count(*) from Contacts where Phone = ''"), 1);
    // A tab without fields has its row for the record too.
    EXPECT_EQ(count("select count(*) from Visits where PersonalInformationId = "
                    "(select PersonalInformationId from [Personal Information])"),
              1);
}

TEST_F(RecordViewTest, TheRecordIsWrittenByItsTabsCaptionWhereverThatTabStands)
{
    // "Personal Information" moved behind the other tabs.
    const qint64 moved = env.insert(QStringLiteral("TabInfo"), {{QStringLiteral("TabNam"), QStringLiteral("Personal Information")}});
    // The fields are moved to the new tab before the old tab row is removed, so none of them is
    // left without a tab.
    env.exec(QStringLiteral("update FieldInfo set TabId = %1 where TabId = 1").arg(moved));
    env.exec("delete * from TabInfo where TabId = 1");
    DisplayInformation* w = open(QStringLiteral("New"), 0);
    // The re-inserted tab has a higher TabId and is now listed last, although its fields still
    // carry the lowest display orders.
    EXPECT_EQ(tabs(w), QStringList({"Medical History", "Contacts", "Personal Information"}));
    type(w, QStringLiteral("Blood Type"), QStringLiteral("O-"));
    tab(w, QStringLiteral("Personal Information"));
    type(w, QStringLiteral("Last Name"), QStringLiteral("Ng"));
    click(w->cmdEdit);
    EXPECT_FALSE(isOpen(w));
    // The link column of Medical History is filled from the Personal Information row although that
    // tab came last, so the record's key is found by the tab's caption, not its position.
    const qint64 id = count("select PersonalInformationId from [Personal Information] where [Last Name] = 'Ng'");
    EXPECT_GT(id, 0);
    EXPECT_EQ(count("select count(*) from [Personal Information]"), 1);
    EXPECT_EQ(text(QStringLiteral("select [Blood Type] from [Medical History] where PersonalInformationId = %1").arg(id)),
              QStringLiteral("O-"));
}

// ---------------------------------------------------------------- layout

TEST_F(RecordViewTest, FieldPairsStandWhereTheLayoutPutsThemInFieldOrder)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    DisplayInformation* w = open(QString(), id);
    // Slot 0 plus one box for each of the three fields of Personal Information.
    ASSERT_EQ(w->Text1.size(), 4);
    EXPECT_EQ(w->Text1[1]->toolTip(), QStringLiteral("First Name"));
    EXPECT_EQ(w->Label1[3]->text(), QStringLiteral("Last Name"));
    // Last Name is the third field, at top 1125; box and label are both 375 twips high.
    EXPECT_EQ(w->Text1[3]->geometry(), platform::twipsRect(3240, 1125, 2895, 375));
    // The label sits at the stored label position and takes the field's width; Allergies below, at
    // width 6000, gives a 6000-twip label.
    EXPECT_EQ(w->Label1[3]->geometry(), platform::twipsRect(240, 1125, 2895, 375));
    EXPECT_EQ(w->Text1[1]->parentWidget(), w->Frame1);
    tab(w, QStringLiteral("Medical History"));
    // Changing tab rebuilds the arrays: two fields on Medical History, so size 3.
    EXPECT_EQ(w->Text1.size(), 3);
    EXPECT_EQ(w->Text1[2]->geometry(), platform::twipsRect(3240, 710, 6000, 375));
    EXPECT_EQ(w->Label1[2]->width(), platform::twipsToPixels(6000));
    tab(w, QStringLiteral("Personal Information"));
    EXPECT_EQ(shown(w), QStringList({"Ann", "", "Lee"}));
    // Tab 1 carries the tab's stored description as its tooltip.
    EXPECT_EQ(w->TabStrip1->tabToolTip(1), QStringLiteral("Health"));
}

// A caption containing "&" is shown literally on the tab and is still used unchanged as its
// table's name when reading and saving.
TEST_F(RecordViewTest, ACaptionWithAnAmpersandShowsItAndNamesItsTable)
{
    addTab(QStringLiteral("Notes & Remarks"), QString(), {{"Remark", "3240", "295", "2895"}});
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    env.exec(QStringLiteral("insert into [Notes & Remarks] (PersonalInformationId, Remark) values (%1, 'calm')").arg(id));
    DisplayInformation* w = open(QString(), id);
    // A single "&" on a tab would be an access key, shown underlined.
    EXPECT_EQ(w->TabStrip1->tabText(3), QStringLiteral("Notes && Remarks"));
    tab(w, QStringLiteral("Notes & Remarks"));
    EXPECT_EQ(shown(w), QStringList({"calm"}));
    // In edit mode, Save is cmdDelete's caption; the Remark box is typed after entering edit mode.
    click(w->cmdEdit);
    type(w, QStringLiteral("Remark"), QStringLiteral("calmer"));
    click(w->cmdDelete); // "Save"
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(text(QStringLiteral("select Remark from [Notes & Remarks]")), QStringLiteral("calmer"));
    // Counted from the end, Attachments is third from last again after the save, so the list tabs
    // came back as view mode resumed.
    EXPECT_EQ(w->TabStrip1->tabText(w->TabStrip1->count() - 3), QStringLiteral("Attachments"));
}

TEST_F(RecordViewTest, MissingRowsNullsTablesAndFieldsLeaveBoxesEmpty)
{
    // Three odd layouts follow: a tab without fields, a tab without a table, and a second tab
    // captioned Medical History whose field Diet has no column in that table.
    addTab(QStringLiteral("Empty Tab"), QString(), {});
    addTab(QStringLiteral("Never Generated"), QString(), {{"Note", "3240", "295", "2895"}}, false);
    addTab(QStringLiteral("Medical History"), QStringLiteral("Again"), {{"Diet", "3240", "1125", "2895"}}, false);
    const qint64 id = addRecord(QStringLiteral("Ann"), QString());
    // A Contacts row whose Phone is null and whose Fax is never set.
    env.exec(QStringLiteral("insert into Contacts (PersonalInformationId, Phone) values (%1, null)").arg(id));
    // An explicit null, shown exactly as a value that was never set.
    env.exec(QStringLiteral("update [Personal Information] set [Middle Name] = null where PersonalInformationId = %1").arg(id));

    DisplayInformation* w = open(QString(), id);
    EXPECT_EQ(shown(w), QStringList({"Ann", "", ""}));
    tab(w, QStringLiteral("Contacts"));
    EXPECT_EQ(shown(w), QStringList({"", ""}));
    tab(w, QStringLiteral("Empty Tab"));
    // Only slot 0: no fields, so no boxes.
    EXPECT_EQ(w->Text1.size(), 1);
    tab(w, QStringLiteral("Never Generated"));
    // The tab without a table still shows its field, read as empty.
    EXPECT_EQ(shown(w), QStringList({""}));
    // Two tabs of one caption each show the fields of both.
    for (int which : {0, 1}) {
        tab(w, QStringLiteral("Medical History"), which);
        QStringList names;
        for (qsizetype i = 1; i < w->Text1.size(); ++i) names << w->Text1[i]->toolTip();
        // Diet comes last because it has the highest display order; with no column in the table it
        // reads as empty, and no error is raised.
        EXPECT_EQ(names, QStringList({"Blood Type", "Allergies", "Diet"}));
    }
    // None of these gaps leads to a message.
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(RecordViewTest, TabsAndFieldsNoTableCanHoldAreLeftOutAndTheOtherTabsStillSave)
{
    // Stored before the designer refused such names: an index's name, a
    // name the database keeps for its own tables, a field named as the link.
    env.exec("create index ContactsPhone on Contacts (Phone)");
    // A caption equal to an index's name, which a table cannot have, so the tab is left out.
    addTab(QStringLiteral("ContactsPhone"), QString(), {{"Note", "3240", "295", "2895"}}, false);
    // SQLite reserves names beginning with sqlite_ for its own tables, so this tab cannot have one
    // and is left out.
    addTab(QStringLiteral("sqlite_security"), QString(), {{"UserName", "3240", "295", "2895"}}, false);
    // A Contacts field named like the link column, order 99; it is left out, so Contacts still
    // shows just Phone and Fax.
    env.exec("insert into FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, fieldLeft, fieldTop, "
             "labelLeft, labelTop, fieldWidth) select TabId, 'PersonalInformationId', '', 99, '3240', '1125', '240', "
             "'1125', '2895' from TabInfo where TabNam = 'Contacts'");
    // Counted now so that the check at the end proves nothing was written to the Security table.
    const qint64 users = count("select count(*) from Security");

    DisplayInformation* w = open(QStringLiteral("New"), 0);
    // Neither refused tab is listed, and in New mode there are no list tabs.
    EXPECT_EQ(tabs(w), QStringList({"Personal Information", "Medical History", "Contacts"}));
    type(w, QStringLiteral("Last Name"), QStringLiteral("Ng"));
    tab(w, QStringLiteral("Contacts"));
    EXPECT_EQ(shown(w), QStringList({"", ""}));
    type(w, QStringLiteral("Phone"), QStringLiteral("555-0111"));
    click(w->cmdEdit); // "Save"
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_FALSE(isOpen(w));
    const qint64 id = count("select PersonalInformationId from [Personal Information] where [Last Name] = 'Ng'");
    EXPECT_GT(id, 0);
    EXPECT_EQ(text(QStringLiteral("select Phone from Contacts where PersonalInformationId = %1").arg(id)),
              QStringLiteral("555-0111"));
    EXPECT_EQ(count("select count(*) from Security"), users);
}

TEST_F(RecordViewTest, TabsAndFieldsOfEveryScriptAreShownAndSavedInTheirOwnTables)
{
    // Stored by the designer: a Sinhala caption (with a joiner) whose fields
    // hold a Persian joiner, an emoji sequence and a flag's tags; and, stored
    // before the designer refused them for their characters, a field with a
    // zero width space and a tab whose caption begins with U+FEFF.
    const QString lanka = QString::fromUtf8("\u0DC1\u0DCA\u200D\u0DBB\u0DD3 \u0DBD\u0D82\u0D9A\u0DCF");
    // The strings are kept as UTF-8 byte strings, so each field name goes through
    // QString::fromUtf8 wherever it is used.
    const char* family = "\u0646\u0627\u0645\u200C\u062E\u0627\u0646\u0648\u0627\u062F\u06AF\u06CC";
    const char* team = "Team \U0001F469\u200D\U0001F4BB";
    const char* flag = "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F Fan";
    const char* note = "Note\u200B";
    addTab(lanka, QStringLiteral("Sri Lanka"),
           {{family, "3240", "295", "2895"}, {team, "3240", "710", "2895"}, {flag, "3240", "1125", "2895"},
            {note, "3240", "1540", "2895"}});
    // The caption differs from "Security" only by its leading character, so its table is a table
    // of its own.
    const QString security = QStringLiteral(u"\uFEFFSecurity");
    addTab(security, QString(), {{"UserName", "3240", "295", "2895"}});
    // The field names in display order, as the labels and the table columns should read them.
    const QStringList names = {QString::fromUtf8(family), QString::fromUtf8(team), QString::fromUtf8(flag),
                               QString::fromUtf8(note)};
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    // Every identifier goes through quoteIdentifier, so the names are used exactly as stored,
    // joiners and tags included.
    env.exec(QStringLiteral("insert into %1 (PersonalInformationId, %2, %3, %4, %5) values (%6, 'Perera', 'Dev', "
                            "'Yes', 'Kind')")
                 .arg(db::quoteIdentifier(lanka), db::quoteIdentifier(names[0]), db::quoteIdentifier(names[1]),
                      db::quoteIdentifier(names[2]), db::quoteIdentifier(names[3]))
                 .arg(id));
    const qint64 users = count("select count(*) from Security");

    DisplayInformation* w = open(QString(), id);
    // mid(3, 2): the two tabs added here follow the three seeded ones.
    EXPECT_EQ(tabs(w).mid(3, 2), (QStringList{lanka, security}));
    tab(w, lanka);
    QStringList labels;
    // Labels show each field name as stored, nothing stripped or changed.
    for (qsizetype i = 1; i < w->Label1.size(); ++i) labels << w->Label1[i]->text();
    EXPECT_EQ(labels, names);
    EXPECT_EQ(shown(w), QStringList({"Perera", "Dev", "Yes", "Kind"}));

    click(w->cmdEdit);
    tab(w, lanka);
    type(w, names[0], QStringLiteral("Silva"));
    type(w, names[3], QStringLiteral("Calm"));
    tab(w, security);
    type(w, QStringLiteral("UserName"), QStringLiteral("ann"));
    // One save writes both tabs, each into its own table.
    click(w->cmdDelete); // "Save"
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(text(QStringLiteral("select %1 || '/' || %2 || '/' || %3 || '/' || %4 from %5 where PersonalInformationId = %6")
                       .arg(db::quoteIdentifier(names[0]), db::quoteIdentifier(names[1]), db::quoteIdentifier(names[2]),
                            db::quoteIdentifier(names[3]), db::quoteIdentifier(lanka))
                       .arg(id)),
              QStringLiteral("Silva/Dev/Yes/Calm"));
    EXPECT_EQ(text(QStringLiteral("select UserName from %1 where PersonalInformationId = %2")
                       .arg(db::quoteIdentifier(security))
                       .arg(id)),
              QStringLiteral("ann"));
    // The program's own table of the name it looks like is untouched.
    EXPECT_EQ(count("select count(*) from Security"), users);
    tab(w, lanka);
    // Showing the tab again reads the saved values back from the table.
    EXPECT_EQ(shown(w), QStringList({"Silva", "Dev", "Yes", "Calm"}));
}

TEST_F(RecordViewTest, ATabOrFieldTheDatabaseTakesForANameOfItsOwnIsShownAndSavedInItsOwnTable)
{
    // Stored by another program: tabs that read like the program's user
    // table, but that the database takes for other names, each with its own
    // table; and one it takes for that table's name, which is left out.
    const QString blank = QStringLiteral("Security "), longS = QStringLiteral(u"\u017Fecurity");
    // "PersonalInformationId " with its trailing space is a column distinct from the link column,
    // so it is shown and saved like any other field.
    addTab(blank, QString(), {{"Clearance", "3240", "295", "2895"}, {"PersonalInformationId ", "3240", "710", "2895"}});
    addTab(longS, QString(), {{"Badge", "3240", "295", "2895"}});
    // SQLite matches table names without regard to letter case, so SECURITY would name the
    // program's Security table; the tab has no table of its own and is left out.
    addTab(QStringLiteral("SECURITY"), QString(), {{"UserName", "3240", "295", "2895"}}, false);
    // A field of the link's name, letter case aside: left out.
    env.exec(QStringLiteral("insert into FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, fieldLeft, "
                            "fieldTop, labelLeft, labelTop, fieldWidth) select TabId, 'PERSONALINFORMATIONID', '', 99, "
                            "'3240', '1125', '240', '1125', '2895' from TabInfo where TabNam = %1")
                 .arg(db::quoteText(longS)));
    // The record has rows on both look-alike tabs, so their values can be checked on screen and
    // again after the save.
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    env.exec(QStringLiteral("insert into [Security ] (PersonalInformationId, Clearance, [PersonalInformationId ]) "
                            "values (%1, 'Low', 'A-1')")
                 .arg(id));
    env.exec(QStringLiteral("insert into %1 (PersonalInformationId, Badge) values (%2, '7')")
                 .arg(db::quoteIdentifier(longS))
                 .arg(id));
    // Every user's id and name joined together, to show afterwards that no Security row changed.
    const QString users = text("select group_concat(SecurityId || UserName, ',') from Security");

    DisplayInformation* w = open(QString(), id);
    // SECURITY is missing from the list; the two look-alikes that have tables of their own are
    // shown.
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("Personal Information"), QStringLiteral("Medical History"),
                                    QStringLiteral("Contacts"), blank, longS, QStringLiteral("Attachments"),
                                    QStringLiteral("Resources"), QStringLiteral("Conferences/Meetings")}));
    tab(w, blank);
    EXPECT_EQ(shown(w), QStringList({"Low", "A-1"}));
    tab(w, longS);
    EXPECT_EQ(shown(w), QStringList{QStringLiteral("7")});

    click(w->cmdEdit);
    tab(w, blank);
    type(w, QStringLiteral("Clearance"), QStringLiteral("High"));
    // Typed into the trailing-space column, which must not be taken for the link column when
    // saving.
    type(w, QStringLiteral("PersonalInformationId "), QStringLiteral("B-2"));
    tab(w, longS);
    type(w, QStringLiteral("Badge"), QStringLiteral("8"));
    click(w->cmdDelete); // "Save"
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(text(QStringLiteral("select Clearance || '/' || [PersonalInformationId ] from [Security ] where "
                                  "PersonalInformationId = %1")
                       .arg(id)),
              QStringLiteral("High/B-2"));
    EXPECT_EQ(text(QStringLiteral("select Badge from %1 where PersonalInformationId = %2")
                       .arg(db::quoteIdentifier(longS))
                       .arg(id)),
              QStringLiteral("8"));
    // The program's own table is untouched.
    EXPECT_EQ(text("select group_concat(SecurityId || UserName, ',') from Security"), users);
}

// ---------------------------------------------------------------- view mode

TEST_F(RecordViewTest, TheButtonsFollowTheSelectedTabInViewMode)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    DisplayInformation* w = open(QString(), id);
    // Captions differ in their access-key marks: &Edit right after the load, but Edit once a
    // layout tab is clicked.
    const struct {
        const char* tab;
        QStringList buttons; // cmdEdit, cmdDelete, cmdCancel, CmdClose
        bool list;
    } cases[] = {
        {nullptr, {"&Edit", "&Delete", "-", "&Close"}, false},
        {"Attachments", {"UpLoad", "-", "-", "&Close"}, true},
        {"Medical History", {"Edit", "&Delete", "-", "&Close"}, false},
        {"Resources", {"Assign Resource", "-", "-", "&Close"}, true},
        {"Conferences/Meetings", {"Add Event", "-", "-", "&Close"}, true},
    };
    // All cases run in turn on one window, so each case starts from the state the previous tab
    // click left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab ? c.tab : "after the load");
        if (c.tab) tab(w, QString::fromLatin1(c.tab));
        EXPECT_EQ(QStringList({state(w->cmdEdit), state(w->cmdDelete), state(w->cmdCancel), state(w->CmdClose)}),
                  c.buttons);
        // The list replaces the field frame only on the three list tabs.
        EXPECT_EQ(w->ListView1->isVisible(), c.list);
    }
    // "Add Event" opens nothing; Cancel shows until it is clicked.
    const int windows = int(MDIBaseForm::instance()->mdiArea()->subWindowList().size());
    // The subwindow count taken just before shows that Add Event opened no window.
    click(w->cmdEdit);
    EXPECT_EQ(MDIBaseForm::instance()->mdiArea()->subWindowList().size(), windows);
    EXPECT_EQ(state(w->cmdCancel), QStringLiteral("C&ancel"));
    click(w->cmdCancel);
    // Cancel hides again once it is clicked.
    EXPECT_EQ(state(w->cmdCancel), QStringLiteral("-"));
}

TEST_F(RecordViewTest, TheControlsStandAtTheirPlacesWithTheirCaptionsWhole)
{
    // Opened in view mode on a stored record.
    DisplayInformation* w = open(QString(), addRecord(QStringLiteral("Ann"), QStringLiteral("Lee")));
    ASSERT_TRUE(w);
    expectPlaces(w, {
                        {"TabStrip1", 113, 120, 14055, 0},
                        {"Frame1", 120, 480, 13935, 8895},
                        {"ListView1", 120, 240, 13695, 8415},
                        {"Frame2", 240, 9600, 13815, 735},
                        {"CmdClose", 1553, 240, 2655, 375},
                        {"cmdEdit", 4388, 240, 2655, 375},
                        {"cmdDelete", 7223, 240, 2655, 375},
                        {"cmdCancel", 10073, 240, 2655, 375},
                    });
    // No caption is cut short at the positions checked above.
    expectCaptionsWhole(w);
}

TEST_F(RecordViewTest, TheWindowKeepsItsSizeAndNamesItsRecordToTheMainWindowWhenActivated)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    DisplayInformation* first = open(QString(), id);
    MDIBaseForm* main = MDIBaseForm::instance();
    // Opening a record window tells the main window which record is current, as a string.
    EXPECT_EQ(main->PersonalInformationId, QString::number(id));
    open(QStringLiteral("New"), 0);
    // A New window reports "0".
    EXPECT_EQ(main->PersonalInformationId, QStringLiteral("0"));
    // Activating the first window again sets its id back, so the value follows activation, not
    // creation.
    main->mdiArea()->setActiveSubWindow(first->subWindow());
    settle();
    EXPECT_EQ(main->PersonalInformationId, QString::number(id));

    // The outer size, frame included.
    const QSize size = first->subWindow()->size();
    // 14430 by 10995 twips for the whole subwindow, frame included.
    EXPECT_EQ(size, twipsSize(14430, 10995));
    // Growing the window by 120 by 80 pixels is undone, so it keeps its size.
    first->subWindow()->resize(size + QSize(120, 80));
    settle();
    EXPECT_EQ(first->subWindow()->size(), size);
}

// ---------------------------------------------------------------- editing

TEST_F(RecordViewTest, EditSavesWhatWasTypedOnEveryTabAndInsertsAMissingTabRow)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    env.exec(QStringLiteral("insert into [Medical History] (PersonalInformationId, [Blood Type], Allergies) values (%1, "
                            "'O+', 'none')")
                 .arg(id));
    DisplayInformation* w = open(QString(), id);
    tab(w, QStringLiteral("Medical History"));
    click(w->cmdEdit);
    // Edit mode hides the three list tabs.
    EXPECT_EQ(tabs(w), QStringList({"Personal Information", "Medical History", "Contacts"}));
    // In edit mode cmdDelete becomes Save and cmdCancel shows, while cmdEdit and CmdClose are
    // hidden.
    EXPECT_EQ(QStringList({state(w->cmdEdit), state(w->cmdDelete), state(w->cmdCancel), state(w->CmdClose)}),
              QStringList({"-", "Save", "C&ancel", "-"}));
    // Entering edit mode makes the boxes editable.
    EXPECT_FALSE(w->Text1[1]->isReadOnly());

    // Meanwhile another window changes another field of the same row.
    env.exec(QStringLiteral("update [Medical History] set Allergies = 'penicillin' where PersonalInformationId = %1").arg(id));
    // Only Blood Type changes in this window, and the result below keeps the other window's
    // Allergies, so the save writes only the fields typed here.
    type(w, QStringLiteral("Blood Type"), QStringLiteral("AB-"));
    tab(w, QStringLiteral("Contacts")); // no row yet
    type(w, QStringLiteral("Phone"), QStringLiteral("555-0199"));
    tab(w, QStringLiteral("Personal Information"));
    type(w, QStringLiteral("Middle Name"), QStringLiteral("B"));
    tab(w, QStringLiteral("Medical History"));
    // In edit mode, typing survives leaving a tab and coming back to it.
    EXPECT_EQ(box(w, QStringLiteral("Blood Type"))->text(), QStringLiteral("AB-"));
    click(w->cmdDelete); // "Save"

    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(text(QStringLiteral("select [Blood Type] || '/' || Allergies from [Medical History] where "
                                  "PersonalInformationId = %1")
                       .arg(id)),
              QStringLiteral("AB-/penicillin"));
    EXPECT_EQ(text(QStringLiteral("select Phone from Contacts where PersonalInformationId = %1").arg(id)),
              QStringLiteral("555-0199"));
    EXPECT_EQ(text(QStringLiteral("select [Middle Name] from [Personal Information] where PersonalInformationId = %1").arg(id)),
              QStringLiteral("B"));
    // Still one person row: saving an edit updates the record and inserts no new one.
    EXPECT_EQ(count("select count(*) from [Personal Information]"), 1);
    // Back in view mode.
    EXPECT_TRUE(w->Mode.isEmpty());
    // Back in view mode, the list tabs follow the layout tabs again.
    EXPECT_EQ(tabs(w).mid(3), QStringList({"Attachments", "Resources", "Conferences/Meetings"}));
    EXPECT_EQ(QStringList({state(w->cmdEdit), state(w->cmdDelete), state(w->cmdCancel), state(w->CmdClose)}),
              QStringList({"Edit", "Delete", "-", "&Close"}));
    // The boxes are read-only again.
    EXPECT_TRUE(w->Text1[1]->isReadOnly());
}

TEST_F(RecordViewTest, CancelWritesNothingAndTheTypingStaysUntilTheTabChanges)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    DisplayInformation* w = open(QString(), id);
    click(w->cmdEdit);
    type(w, QStringLiteral("First Name"), QStringLiteral("Anne"));
    click(w->cmdCancel);
    // Cancel leaves the stored first name as it was.
    EXPECT_EQ(text(QStringLiteral("select [First Name] from [Personal Information]")), QStringLiteral("Ann"));
    // The box keeps the cancelled text and is read-only again, until the tab is loaded anew.
    EXPECT_EQ(box(w, QStringLiteral("First Name"))->text(), QStringLiteral("Anne"));
    EXPECT_TRUE(box(w, QStringLiteral("First Name"))->isReadOnly());
    // The three list tabs are back after cancelling.
    EXPECT_EQ(tabs(w).size(), 6);
    tab(w, QStringLiteral("Contacts"));
    tab(w, QStringLiteral("Personal Information"));
    // Leaving the tab and coming back reloads it from the table.
    EXPECT_EQ(box(w, QStringLiteral("First Name"))->text(), QStringLiteral("Ann"));
}

TEST_F(RecordViewTest, NothingIsWrittenUnderARecordThatIsGoneOrDeleted)
{
    const struct {
        const char* name;
        const char* meanwhile;
        // When false, the case edits and saves instead of uploading.
        bool upload; // else an edit saved
    } cases[] = {
        {"edit, record gone", "delete * from [Personal Information]", false},
        {"edit, record deleted", "update [Personal Information] set Active = 0", false},
        {"upload, record deleted", "update [Personal Information] set Active = 0", true},
    };
    // Every case starts with an empty person table and no messages, and closes its window at the
    // end, so cases do not affect each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.exec("delete * from [Personal Information]");
        env.desktop.messages.clear();
        const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
        DisplayInformation* w = open(QString(), id);
        if (c.upload) {
            tab(w, QStringLiteral("Attachments"));
            // The file the upload's dialog will return.
            env.desktop.files.push_back(file(QStringLiteral("a.doc"), "a"));
        } else {
            click(w->cmdEdit);
            type(w, QStringLiteral("First Name"), QStringLiteral("Anne"));
            tab(w, QStringLiteral("Contacts"));
            type(w, QStringLiteral("Phone"), QStringLiteral("555-0100"));
        }
        // Applied after editing or tab selection began, and before the click.
        env.exec(QString::fromLatin1(c.meanwhile));
        // On Attachments in view mode the upload is cmdEdit; in edit mode, Save is cmdDelete.
        click(c.upload ? w->cmdEdit : w->cmdDelete); // "UpLoad" or "Save"
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("not found")));
        EXPECT_EQ(count("select count(*) from [Personal Information] where [First Name] = 'Anne'"), 0);
        // No row was written under any tab or as an attachment.
        EXPECT_EQ(count("select count(*) from [Medical History]") + count("select count(*) from Contacts")
                      + count("select count(*) from Attachments"),
                  0);
        if (!c.upload) {
            // A refused save keeps edit mode and the typing.
            EXPECT_EQ(w->Mode, QStringLiteral("Edit"));
            EXPECT_EQ(box(w, QStringLiteral("Phone"))->text(), QStringLiteral("555-0100"));
        }
        w->closeForm();
        settle();
    }
}

// A save writes a tab's row only where it is as editing read it: a row
// that editing read and that another window or program deleted since is
// said to be gone, by its tab, and nothing of the record is written; the
// window stays in edit mode with what was typed. A tab that had no row gets
// one only when something was typed on it.
TEST_F(RecordViewTest, ASaveBringsBackNoTabRowDeletedMeanwhileAndAddsNoneForATabLeftAlone)
{
    // The exact message for a single missing tab row; the case with two missing rows uses the
    // plural form.
    const QString contactsGone = QStringLiteral("The tab \"Contacts\" no longer has this record's row in the "
                                                "database: another window or program has deleted it since editing "
                                                "began, so nothing was saved.");
    const struct {
        const char* what;
        // When false, neither tab has a row when editing begins.
        bool rowsAtEdit; // Medical History and Contacts have the record's rows when editing begins
        const char* meanwhile;
        bool typedOnContacts; // else on Personal Information only
        // Empty means the save must succeed with no message and return to view mode.
        QString said;         // empty: saved without a message
        // Afterwards: the first name, then the rows of Medical History and
        // of Contacts, and each stored phone.
        const char* stored;
    } cases[] = {
        {"Contacts deleted, typed on it", true, "delete from Contacts", true, contactsGone, "Ann/1/0/"},
        {"Contacts deleted, typed elsewhere", true, "delete from Contacts", false, contactsGone, "Ann/1/0/"},
        {"both tab rows deleted", true, "delete from Contacts; delete from [Medical History]", false,
         QStringLiteral("The tabs \"Medical History\", \"Contacts\" no longer have this record's rows in the "
                        "database: another window or program has deleted them since editing began, so nothing was "
                        "saved."),
         "Ann/0/0/"},
        {"no tab rows, typed elsewhere", false, nullptr, false, QString(), "Anne/0/0/"},
        // What must still save.
        {"no tab rows, typed on Contacts", false, nullptr, true, QString(), "Anne/0/1/555-0100"},
        {"tab rows there, typed on Contacts", true, nullptr, true, QString(), "Anne/1/1/555-0100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from empty person, Medical History and Contacts tables.
        for (const char* table : {"[Personal Information]", "[Medical History]", "Contacts"})
            env.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        env.desktop.messages.clear();
        const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
        if (c.rowsAtEdit) {
            env.exec(QStringLiteral("insert into [Medical History] (PersonalInformationId, [Blood Type]) values (%1, 'O+')")
                         .arg(id));
            env.exec(QStringLiteral("insert into Contacts (PersonalInformationId, Fax) values (%1, '555-0111')").arg(id));
        }
        DisplayInformation* w = open(QString(), id);
        click(w->cmdEdit);
        type(w, QStringLiteral("First Name"), QStringLiteral("Anne"));
        if (c.typedOnContacts) {
            tab(w, QStringLiteral("Contacts"));
            type(w, QStringLiteral("Phone"), QStringLiteral("555-0100"));
        }
        // Several statements are split on "; " and run one at a time.
        if (c.meanwhile)
            for (const QString& statement : QString::fromLatin1(c.meanwhile).split(QStringLiteral("; ")))
                env.exec(statement);
        click(w->cmdDelete); // "Save"

        if (c.said.isEmpty()) {
            EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
            EXPECT_TRUE(w->Mode.isEmpty());
        } else {
            ASSERT_EQ(env.desktop.messages.size(), 1u);
            EXPECT_EQ(env.desktop.lastMessage().text, c.said);
            // A refused save stays in edit mode, and typing on Contacts is kept in its box.
            EXPECT_EQ(w->Mode, QStringLiteral("Edit"));
            if (c.typedOnContacts) {
                EXPECT_EQ(box(w, QStringLiteral("Phone"))->text(), QStringLiteral("555-0100"));
            }
        }
        // Example: for "no tab rows, typed on Contacts", the first name Anne is saved, Medical
        // History gets no row because nothing was typed there, and Contacts gets one with the
        // typed phone, which reads "Anne/0/1/555-0100".
        EXPECT_EQ(text(QStringLiteral("select [First Name] || '/' || (select count(*) from [Medical History]) || '/' "
                                      "|| (select count(*) from Contacts) || '/' || (select ifnull(max(Phone), '') "
                                      "from Contacts) from [Personal Information]")),
                  QString::fromLatin1(c.stored));
        w->closeForm();
        settle();
    }
}

// A delete of a record that another window or program deleted meanwhile
// (made inactive, or removed) says so, and the window stays open.
TEST_F(RecordViewTest, DeleteOfARecordDeletedMeanwhileSaysSoAndKeepsTheWindow)
{
    for (const char* meanwhile :
         {"update [Personal Information] set Active = 0", "delete from [Personal Information]"}) {
        SCOPED_TRACE(meanwhile);
        env.exec(QStringLiteral("delete from [Personal Information]"));
        const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
        DisplayInformation* w = open(QString(), id);
        env.exec(QString::fromLatin1(meanwhile));
        env.desktop.messages.clear();
        // Yes to the confirmation, so the check that the record still exists is reached.
        env.desktop.answers = {Answer::Yes};
        click(w->cmdDelete);

        // Two messages: the confirmation question, then the not-found notice.
        ASSERT_EQ(env.desktop.messages.size(), 2u);
        EXPECT_EQ(env.desktop.lastMessage().text,
                  QStringLiteral("This client record was not found in the database (it may have been deleted in "
                                 "another window), so nothing was deleted."));
        // The window stays open after the refused delete.
        EXPECT_TRUE(isOpen(w));
        w->closeForm();
        settle();
    }
}

TEST_F(RecordViewTest, AfterASaveTheBoxesShowWhatIsStored)
{
    // The record's middle name is left unset.
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee")); // no middle name: null
    DisplayInformation* w = open(QString(), id);
    // Typed, cancelled, then shown again from the table.
    click(w->cmdEdit);
    // X typed and then cancelled; leaving the tab and coming back reloads it from the table.
    type(w, QStringLiteral("Middle Name"), QStringLiteral("X"));
    click(w->cmdCancel);
    tab(w, QStringLiteral("Contacts"));
    tab(w, QStringLiteral("Personal Information"));
    click(w->cmdEdit);
    // The cancelled X is gone, and the null middle name shows as empty.
    EXPECT_EQ(shown(w), QStringList({"Ann", "", "Lee"}));
    type(w, QStringLiteral("First Name"), QStringLiteral("Anne"));
    // Another write to Last Name before Save; the window's Last Name was not touched, so the
    // stored Leigh survives.
    env.exec("update [Personal Information] set [Last Name] = 'Leigh'");
    click(w->cmdDelete); // "Save"

    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    // Middle Name stays null, not empty text, because it was not changed in this save.
    EXPECT_TRUE(env.scalar("select [Middle Name] from [Personal Information]").isNull());
    EXPECT_EQ(text("select [First Name] || ' ' || [Last Name] from [Personal Information]"), QStringLiteral("Anne Leigh"));
    // After saving, the boxes show the stored row, including the other window's Last Name.
    EXPECT_EQ(shown(w), QStringList({"Anne", "", "Leigh"}));
}

TEST_F(RecordViewTest, AFieldChangedHereAndElsewhereIsAskedAbout)
{
    // Yes keeps this window's Phone and No keeps the other window's; in both, Fax, changed only
    // here, is saved. Cancel saves nothing and stays in edit mode.
    const struct {
        Answer answer;
        const char* phone;
        const char* fax;
        bool saved;
    } cases[] = {
        {Answer::Yes, "here", "fax here", true},
        {Answer::No, "elsewhere", "fax here", true},
        {Answer::Cancel, "elsewhere", "fax", false},
    };
    // Every case starts from an empty Contacts table and no messages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        env.exec("delete * from Contacts");
        env.desktop.messages.clear();
        const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
        env.exec(QStringLiteral("insert into Contacts (PersonalInformationId, Phone, Fax) values (%1, 'old', 'fax')").arg(id));
        DisplayInformation* w = open(QString(), id);
        tab(w, QStringLiteral("Contacts"));
        click(w->cmdEdit);
        type(w, QStringLiteral("Phone"), QStringLiteral("here"));
        type(w, QStringLiteral("Fax"), QStringLiteral("fax here"));
        tab(w, QStringLiteral("Personal Information"));
        // After the window has read the row, Phone differs from both what was read and what was
        // typed.
        env.exec(QStringLiteral("update Contacts set Phone = 'elsewhere' where PersonalInformationId = %1").arg(id));

        env.desktop.answers = {c.answer};
        click(w->cmdDelete); // "Save"
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        // The question names the field, the value now stored and the value typed in this window.
        EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("Phone: now \"elsewhere\", in this window \"here\"")))
            << env.desktop.lastMessage().text.toStdString();
        EXPECT_EQ(text(QStringLiteral("select Phone || '/' || Fax from Contacts where PersonalInformationId = %1").arg(id)),
                  QStringLiteral("%1/%2").arg(QLatin1String(c.phone), QLatin1String(c.fax)));
        EXPECT_EQ(w->Mode, c.saved ? QString() : QStringLiteral("Edit"));
        tab(w, QStringLiteral("Contacts"));
        // After a save the boxes show what was stored; after Cancel they still show the typing.
        EXPECT_EQ(shown(w), c.saved ? QStringList({QLatin1String(c.phone), QLatin1String(c.fax)})
                                    : QStringList({"here", "fax here"}));
        w->closeForm();
        settle();
    }
}

TEST_F(RecordViewTest, DeleteAsksAndOnYesOnlyClearsTheActiveFlag)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    env.exec(QStringLiteral("insert into MeetingInfo (PersonalInformationId, MeetingSubject) values (%1, 'kept')").arg(id));
    DisplayInformation* w = open(QString(), id);
    // No: nothing changes and the window stays open.
    env.desktop.answers = {Answer::No};
    click(w->cmdDelete);
    EXPECT_TRUE(isOpen(w));
    EXPECT_EQ(count("select Active from [Personal Information]"), 1);
    EXPECT_EQ(env.desktop.lastMessage().text,
              QStringLiteral("You are about to delete this client from the database\r\nDo you want to continue"));
    EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Quillon"));
    // The question offers Yes and No only.
    EXPECT_EQ(env.desktop.lastMessage().buttons, platform::Buttons::YesNo);

    env.desktop.answers = {Answer::Yes};
    click(w->cmdDelete);
    EXPECT_FALSE(isOpen(w));
    // Yes only sets Active to 0: the person row stays, and its meeting is not removed either.
    EXPECT_EQ(count("select Active from [Personal Information]"), 0);
    EXPECT_EQ(count("select count(*) from MeetingInfo"), 1);
}

// ---------------------------------------------------------------- list tabs

TEST_F(RecordViewTest, UploadsTakeTheHighestVersionOfTheNamePlusOneOverEveryOwner)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    // Versions 1 and 5 of a.doc stored for a member; 2 to 4 deleted long ago.
    env.exec("insert into Attachments (AttachmentsName, AttachmentVersion, MemberId) values ('a.doc', 1, 7)");
    // A.DOC counts as a.doc, so the highest version of the name is 5, although stored under a
    // member, not this record.
    env.exec("insert into Attachments (AttachmentsName, AttachmentVersion, MemberId) values ('A.DOC', 5, 7)");
    DisplayInformation* w = open(QString(), id);
    tab(w, QStringLiteral("Attachments"));

    // An empty path from the file dialog is a cancelled upload: nothing is stored and Cancel stays
    // shown.
    env.desktop.files = {QString()};
    click(w->cmdEdit); // cancelled
    EXPECT_EQ(count("select count(*) from Attachments"), 2);
    EXPECT_EQ(state(w->cmdCancel), QStringLiteral("C&ancel"));

    // a.doc gets 6, b.doc gets 1, then a.doc gets 7, each from the highest version of its name
    // over all owners.
    for (const char* name : {"a.doc", "b.doc", "a.doc"}) {
        env.desktop.files.push_back(file(QString::fromLatin1(name), name));
        click(w->cmdEdit);
    }
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(env.desktop.dialogs.back().request.title, QStringLiteral("OPEN FILE"));
    std::vector<std::pair<QString, QString>> listed;
    for (const QStringList& r : rows(w)) listed.emplace_back(r[0], r[2]);
    // Column 2 is the version; the list is by name, with the higher version first.
    EXPECT_EQ(listed, (std::vector<std::pair<QString, QString>>{{"a.doc", "7"}, {"a.doc", "6"}, {"b.doc", "1"}}));
    EXPECT_EQ(state(w->cmdCancel), QStringLiteral("-"));
    // The three uploads are linked to this record only, with no member id.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Attachments where PersonalInformationId = %1 and MemberId is null").arg(id)), 3);

    // Accented capitals are the same name too.
    env.exec("insert into Attachments (AttachmentsName, AttachmentVersion, MemberId) values ('émile''s.doc', 2, 7)");
    // Accented capitals match the stored lowercase name at version 2, so this upload gets version
    // 3.
    env.desktop.files.push_back(file(QStringLiteral("ÉMILE'S.DOC"), "accented"));
    click(w->cmdEdit);
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(text(QStringLiteral("select AttachmentVersion from Attachments where AttachmentsName = 'ÉMILE''S.DOC'")),
              QStringLiteral("3"));
}

TEST_F(RecordViewTest, AttachmentsAreSavedAndViewedFromTheRightClickMenu)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    DisplayInformation* w = open(QString(), id);
    tab(w, QStringLiteral("Attachments"));
    // The bytes include a NUL and CRLF, so any change made while copying shows up in the
    // comparisons below.
    const QByteArray bytes("report\0body\r\n", 13);
    env.desktop.files.push_back(file(QStringLiteral("O'Neil report.doc"), bytes));
    click(w->cmdEdit);
    ASSERT_EQ(rows(w).size(), 1u);

    // A left click selects the row first; the menu comes only with the right press that follows.
    auto choose = [&](QAction* entry) {
        const QPoint at = w->ListView1->visualItemRect(w->ListView1->topLevelItem(0)).center();
        QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(w->MnuOptionsView->isVisible());
        QTest::mousePress(w->ListView1->viewport(), Qt::RightButton, {}, at);
        settle();
        ASSERT_TRUE(w->MnuOptionsView->isVisible());
        QTest::mouseClick(w->MnuOptionsView, Qt::LeftButton, {}, w->MnuOptionsView->actionGeometry(entry).center());
        settle();
    };
    const QString target = env.path(QStringLiteral("saved.doc"));
    // The path the Save As dialog will return.
    env.desktop.files.push_back(target);
    choose(w->MnuSaveAs);
    EXPECT_EQ(readFile(target), bytes);
    // The Save As dialog proposes the stored file name.
    EXPECT_EQ(env.desktop.dialogs.back().request.fileName, QStringLiteral("O'Neil report.doc"));
    choose(w->MnuView);
    // View writes the stored bytes to a file named as stored and opens it, once.
    ASSERT_EQ(env.desktop.opened.size(), 1);
    EXPECT_EQ(readFile(env.desktop.opened.last()), bytes);
    EXPECT_EQ(QFileInfo(env.desktop.opened.last()).fileName(), QStringLiteral("O'Neil report.doc"));
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();

    // The right button on another list tab pops nothing up.
    tab(w, QStringLiteral("Resources"));
    // On Resources the right press shows no menu, even at a point inside the list.
    QTest::mousePress(w->ListView1->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    settle();
    EXPECT_FALSE(w->MnuOptionsView->isVisible());
}

TEST_F(RecordViewTest, ResourcesListTheLinkedDocumentsAndAssignOpensTheLibraryToLinkMore)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    DisplayInformation* w = open(QString(), id);
    tab(w, QStringLiteral("Resources"));
    // No linked document: the record's own row, with empty cells.
    ASSERT_EQ(rows(w).size(), 1u);
    // With no linked document, the record's own row shows five empty cells.
    EXPECT_EQ(rows(w)[0], QStringList({"", "", "", "", ""}));

    env.exec("insert into ObjectTbl values (1, 0, 'Root', 'Main Library')");
    env.exec("insert into ObjectTbl values (2, 1, 'Library', 'Policies')");
    env.insert(QStringLiteral("Resources"), {{QStringLiteral("ObjectIndex"), 2},
                                             {QStringLiteral("DocumentName"), QStringLiteral("privacy.pdf")},
                                             {QStringLiteral("DocuemntVersion"), 2}});
    // On Resources, cmdEdit is Assign Resource.
    click(w->cmdEdit); // "Assign Resource"
    frmDocumentExp* library = nullptr;
    for (QMdiSubWindow* s : MDIBaseForm::instance()->mdiArea()->subWindowList())
        if (auto* l = qobject_cast<frmDocumentExp*>(s->widget())) library = l;
    ASSERT_TRUE(library);
    EXPECT_EQ(library->windowTitle(), QStringLiteral("Resource Manager Browser"));
    // The library opens for this record in assign mode, not for administration.
    EXPECT_FALSE(library->adminFunction);
    EXPECT_EQ(library->PersonalInformationId, QString::number(id));
    // Node 1 is Policies, shown with its count of one document.
    EXPECT_EQ(library->nodes().at(1)->text(0), QStringLiteral("Policies     (1)"));
    library->TreClassView->setCurrentItem(library->nodes().at(1));
    settle();
    library->LstStudenInformation->setCurrentItem(library->LstStudenInformation->topLevelItem(0));
    // Double-clicking the document links it to the record.
    library->LstStudenInformation_DblClick();

    // Not refreshed until the tab is clicked again.
    EXPECT_EQ(rows(w).size(), 1u);
    tab(w, QStringLiteral("Attachments"));
    tab(w, QStringLiteral("Resources"));
    // Clicking away and back reloads the list, which now holds the linked document.
    ASSERT_EQ(rows(w).size(), 1u);
    EXPECT_EQ(rows(w)[0][0], QStringLiteral("Policies"));
    EXPECT_EQ(rows(w)[0][3], QStringLiteral("privacy.pdf"));
    // Column 4 is the document's version.
    EXPECT_EQ(rows(w)[0][4], QStringLiteral("2"));
}

TEST_F(RecordViewTest, MeetingsShowTheirDurationAndOpenInTheNoteWindow)
{
    const qint64 id = addRecord(QStringLiteral("Ann"), QStringLiteral("Lee"));
    // Durations come from end minus start in whole minutes: 59 seconds gives 00:00, an end 90
    // minutes before the start gives -01:-30 (hours and minutes each negative), and a null end
    // gives an empty cell.
    const struct {
        const char* subject;
        const char* start;
        const char* end;
        const char* duration;
    } cases[] = {
        {"Intake", "'1899-12-30 09:15:00'", "'1899-12-30 10:40:00'", "01:25"},
        {"Instant", "'1899-12-30 09:00:00'", "'1899-12-30 09:00:59'", "00:00"},
        {"Backwards", "'1899-12-30 10:30:00'", "'1899-12-30 09:00:00'", "-01:-30"},
        {"Open", "'1899-12-30 09:00:00'", "null", ""},
    };
    for (const auto& c : cases)
        env.exec(QStringLiteral("insert into MeetingInfo (PersonalInformationId, MeetingDate, MeetingType, "
                                "MeetingCatagory, MeetingSubject, MeetingNotes, MeetingStartTime, MeetingEndTime) values "
                                "(%1, '2026-12-14 00:00:00', 'Phone', 'General', '%2', 'notes', %3, %4)")
                     .arg(id)
                     .arg(QLatin1String(c.subject), QLatin1String(c.start), QLatin1String(c.end)));
    // A member's meeting, not this record's, which must not be listed.
    env.exec("insert into MeetingInfo (MemberId, MeetingSubject) values (1, 'a member''s')");

    DisplayInformation* w = open(QString(), id);
    tab(w, QStringLiteral("Conferences/Meetings"));
    EXPECT_EQ(w->ListView1->headerItem()->text(4), QStringLiteral("Duration (HH:MM)"));
    // Only the record's four meetings, in the order inserted.
    ASSERT_EQ(rows(w).size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].subject);
        EXPECT_EQ(rows(w)[i][5], QString::fromLatin1(cases[i].subject));
        EXPECT_EQ(rows(w)[i][4], QString::fromLatin1(cases[i].duration));
    }

    std::vector<MeetingNote> asked;
    // Collects each view request the double-click emits.
    QObject::connect(w, &DisplayInformation::meetingViewRequested, w, [&](const MeetingNote& m) { asked.push_back(m); });
    const QPoint at = w->ListView1->visualItemRect(w->ListView1->topLevelItem(0)).center();
    // Select the row, then double-click it: exactly one request results.
    QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->ListView1->viewport(), Qt::LeftButton, {}, at);
    settle();
    ASSERT_EQ(asked.size(), 1u);
    const QStringList first = rows(w)[0];
    // The request carries the row's date and times together with the type, subject, category and
    // notes.
    EXPECT_EQ(QStringList({asked[0].EventDate, asked[0].EventType, asked[0].EventStartTime, asked[0].EventEndTime,
                           asked[0].EventPurpose, asked[0].EventCategory, asked[0].EventNotes}),
              QStringList({first[0], "Phone", first[2], first[3], "Intake", "General", "notes"}));

    // The main window's opener shows it read-only in a note window.
    frmMeeting* note = nullptr;
    for (QMdiSubWindow* s : MDIBaseForm::instance()->mdiArea()->subWindowList())
        if (auto* m = qobject_cast<frmMeeting*>(s->widget())) note = m;
    ASSERT_TRUE(note);
    EXPECT_EQ(note->windowTitle(), QStringLiteral("View Event"));
    EXPECT_EQ(note->txtEventPurpose->text(), QStringLiteral("Intake"));
    EXPECT_EQ(note->txtEventNotes->toPlainText(), QStringLiteral("notes"));
    // The note window is read-only: Save is disabled.
    EXPECT_FALSE(note->cmdSave->isEnabled());
}

} // namespace

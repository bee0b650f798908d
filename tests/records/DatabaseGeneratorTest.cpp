/*
 * Checks the record-layout designer, a window where tabs and fields of the record view are laid
 * out and saved to TabInfo and FieldInfo. The fixture opens it over a stored tab, "Personal
 * Information", with three fields, or over nothing after emptyLayout; tests add tabs and fields
 * through the form's text boxes, move boxes and labels with the mouse and save with cmdSave.
 * Positions are compared in twips through at(), screen geometry at fifteen twips a pixel. Rows
 * with TabEdit or FieldEdit 0 are not the designer's and must survive each save, and a layout
 * changed by others since it was read stops the save.
 */
#include "common/ListTabs.h"
#include "db/Catalog.h"
#include "db/Sql.h"
#include "platform/Platform.h"
#include "tests/records/DesignerFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <functional>

using namespace testing_support;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// ---------------------------------------------------------------- opening

TEST_F(DesignerTest, OpensWithTheStoredLayoutAtItsStoredPlaces)
{
    DatabaseGenerator* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Database/Form Generator"));
    EXPECT_EQ(tabCaptions(w), QStringList{QStringLiteral("Personal Information")});
    EXPECT_EQ(w->TabStrip1->tabToolTip(0), QStringLiteral("The client's name"));
    // Slot 0 holds no field and stays hidden, so three fields make four slots.
    EXPECT_EQ(w->FieldSlotCount(), 4);
    ASSERT_EQ(w->Text1.size(), 4);
    const QStringList names = {QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                               QStringLiteral("Last Name")};
    // Boxes stand 415 twips apart: 375 high plus a 40 twip gap.
    const int tops[] = {295, 710, 1125};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w->Label1[k]->text(), names[k - 1]);
        EXPECT_EQ(w->Text1[k]->toolTip(), names[k - 1]);
        // Text2 holds each box's display order and is kept hidden.
        EXPECT_EQ(w->Text2[k]->text(), QString::number(k));
        EXPECT_EQ(at(w->Text1[k]), QRect(3240, tops[k - 1], 2895, 375));
        // The label takes the box's width.
        EXPECT_EQ(at(w->Label1[k]), QRect(240, tops[k - 1], 2895, 375));
        EXPECT_TRUE(w->Text1[k]->isVisible());
        EXPECT_FALSE(w->Text2[k]->isVisible());
        // Placed at the nearest pixel.
        EXPECT_EQ(w->Text1[k]->geometry(), platform::twipsRect(3240, tops[k - 1], 2895, 375));
    }
    EXPECT_FALSE(w->Text1[0]->isVisible());
    EXPECT_EQ(w->txtGridSize->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(w->chkGrid->isChecked());
    // The snap option is present but never shown.
    EXPECT_FALSE(w->chkSnapToGrid->isVisible());
    EXPECT_FALSE(w->ObjectsLocked);
    // Nothing is picked for aligning when the window opens.
    EXPECT_FALSE(w->SelectedFields().has_value());
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(DesignerTest, TheToolsMenuStaysHiddenAndItsEntryOpensANewDesignerEachTime)
{
    // The Tools menu itself is hidden, yet its Database/Form Editor entry still opens the designer
    // when triggered.
    auto* tools = main->findChild<QAction*>(QStringLiteral("mnuAdministrator"));
    ASSERT_TRUE(tools);
    EXPECT_FALSE(tools->isVisible());
    auto* entry = main->findChild<QAction*>(QStringLiteral("mnuDatabaseEditor"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("Database/Form Editor"));
    // Two triggers give two designers rather than one reused window.
    entry->trigger();
    entry->trigger();
    settle();
    int designers = 0;
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        if (qobject_cast<DatabaseGenerator*>(s->widget())) ++designers;
    EXPECT_EQ(designers, 2);
}

TEST_F(DesignerTest, KeepsItsSize)
{
    DatabaseGenerator* w = open();
    const QSize size = w->size();
    // Resizing the subwindow must not resize the designer; the surface keeps 689 by 473 pixels.
    w->subWindow()->resize(300, 200);
    settle();
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->Picture1->size(), QSize(689, 473));
}

TEST_F(DesignerTest, RefusesFieldsWithoutANameOrATab)
{
    struct Case {
        bool withTab;
        const char* name;
        const char* message;
    };
    // An empty name is refused with or without a tab; a named field with no tab to hold it gets
    // "Invalid Form Name".
    for (const Case& c : {Case{false, "", "Invalid Field Name"}, Case{true, "", "Invalid Field Name"},
                          Case{false, "Phone", "Invalid Form Name"}}) {
        SCOPED_TRACE(c.message);
        // Each case starts over in a fresh window on an empty layout, so no tab exists unless the
        // case adds one.
        emptyLayout();
        DatabaseGenerator* w = open();
        EXPECT_EQ(w->TabStrip1->count(), 0);
        if (c.withTab) addTab(w, QStringLiteral("Contacts"));
        env.desktop.messages.clear();
        addField(w, QLatin1String(c.name));
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        const auto shown = env.desktop.lastMessage();
        EXPECT_EQ(shown.text, QLatin1String(c.message));
        EXPECT_EQ(shown.title, QStringLiteral("Corvane Solo"));
        EXPECT_EQ(shown.buttons, Buttons::Ok);
        EXPECT_EQ(shown.icon, Icon::None);
        // A refused field takes no slot, and Text1 holds only slot 0.
        EXPECT_TRUE(w->fieldSlots().empty());
        EXPECT_EQ(w->Text1.size(), 1);
        w->closeForm();
        settle();
    }
}

// The rules themselves are the layout's (RecordLayoutTest); these cases
// show the window applying them to what it holds and what the database holds.
TEST_F(DesignerTest, RefusesTabCaptionsThatAreEmptyNameAProgramTableOrClashWithAnotherTab)
{
    emptyLayout();
    // A tab of the record view that the designer does not own.
    env.exec(QStringLiteral("INSERT INTO TabInfo (TabNam, TabDescription, TabEdit) VALUES ('Fixed', '', 0)"));
    DatabaseGenerator* w = open();
    struct Case {
        QString caption;
        QString message; // empty: accepted
    };
    // Every refusal naming a tab ends with this request.
    const QString another = QStringLiteral(" Please choose another tab name.");
    // Blank and all-space captions, names of the program's own tables, captions equal, ignoring
    // case, to a tab in the window or stored, names of indexes in the database, and captions
    // holding hidden characters are refused; apostrophes, ampersands and a joiner between two
    // letters pass.
    const Case cases[] = {
        {QString(), QStringLiteral("Invalid Tab Name")},
        {QStringLiteral("   "), QStringLiteral("Invalid Tab Name")},
        {QStringLiteral("TabInfo"), QStringLiteral("\"TabInfo\" is the name of one of the program's own tables.") + another},
        {QStringLiteral("Personal Information"), QString()},
        {QStringLiteral("O'Brien & Sons"), QString()},
        // A tab added in this window, and one stored that it does not own.
        {QStringLiteral("PERSONAL INFORMATION"),
         QStringLiteral("There is already a tab named \"Personal Information\".") + another},
        {QStringLiteral("fixed"), QStringLiteral("There is already a tab named \"Fixed\".") + another},
        // What the database holds now.
        {QStringLiteral("SecurityUserName"),
         QStringLiteral("The database already has an index named \"SecurityUserName\".") + another},
        {QStringLiteral(u"\uFEFFSecurity"),
         QStringLiteral(u"\"\uFEFFSecurity\" holds an invisible or control character (U+FEFF).") + another},
        // Joiners: between letters they spell the word, at an end they hide.
        {QStringLiteral(u"Team\u200D"),
         QStringLiteral(u"\"Team\u200D\" holds a joiner (U+200D) that does not stand between two visible characters.") +
             another},
        {QStringLiteral(u"\u0646\u0627\u0645\u200C\u062E\u0627\u0646\u0648\u0627\u062F\u06AF\u06CC"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        env.desktop.messages.clear();
        // The tab count is kept per case, so an accepted caption adds exactly one tab and a
        // refused one none.
        const int before = w->TabStrip1->count();
        addTab(w, c.caption, QStringLiteral("tip"));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(env.desktop.messageTexts(), QStringList{c.message});
            EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
            EXPECT_EQ(w->TabStrip1->count(), before);
            EXPECT_EQ(w->txtTableName->text(), c.caption); // kept for correcting
        } else {
            EXPECT_TRUE(env.desktop.messages.empty());
            ASSERT_EQ(w->TabStrip1->count(), before + 1);
            // The tab's data keeps the caption exactly as typed, while its shown text may differ
            // (see "&" below).
            EXPECT_EQ(w->TabStrip1->tabData(before).toString(), c.caption);
            EXPECT_EQ(w->TabStrip1->tabToolTip(before), QStringLiteral("tip"));
            EXPECT_TRUE(w->txtTableName->text().isEmpty());
            EXPECT_TRUE(w->txtTableDescription->text().isEmpty());
        }
    }
    // Three captions were accepted: "Personal Information", "O'Brien & Sons" and the last one; the
    // empty layout let the first pass.
    EXPECT_EQ(w->TabStrip1->count(), 3);
    // "&" shows as itself on the tab.
    EXPECT_EQ(w->TabStrip1->tabText(1), QStringLiteral("O'Brien && Sons"));
    // Nothing is stored until the layout is saved.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from TabInfo")).toInt(), 1);
}

TEST_F(DesignerTest, RefusesFieldNamesTheRecordViewCannotHold)
{
    // A name stored before it was refused is kept as it is, and does not
    // keep the layout from being saved.
    env.exec(QStringLiteral("INSERT INTO FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, fieldLeft, "
                            "fieldTop, labelLeft, labelTop, fieldWidth) VALUES (1, 'rowid', '', 4, '3240', '1540', "
                            "'240', '1540', '2895')"));
    DatabaseGenerator* w = open(); // "Personal Information" with First, Middle and Last Name
    addTab(w, QStringLiteral("Medical History"));
    const QString another = QStringLiteral(" Please choose another field name.");
    const QString person = QStringLiteral("Personal Information"), medical = QStringLiteral("Medical History");
    // %1 is the tab and %2 the field name as first stored or added, not as typed in the refused
    // case.
    const QString taken = QStringLiteral("The tab \"%1\" already has a field named \"%2\".") + another;
    struct Case {
        int tab;
        QString name;
        QString refusal; // empty: accepted
    };
    // Within a tab names clash ignoring case, so "first NAME" meets the stored "First Name"; names
    // of columns the program keeps in the tab's table are refused; on another tab the same names
    // pass. The id column is named after the caption without spaces, as MedicalHistoryId for
    // "Medical History".
    const Case cases[] = {
        // A field read, and one added in this window.
        {0, QStringLiteral("first NAME"), taken.arg(person, QStringLiteral("First Name"))},
        {0, QStringLiteral("Title"), QString()},
        {0, QStringLiteral("TITLE"), taken.arg(person, QStringLiteral("Title"))},
        {0, QStringLiteral("Active"),
         QStringLiteral("The program keeps a column named \"Active\" in the table of \"Personal Information\".") +
             another},
        // Names are told apart by tab.
        {1, QStringLiteral("Active"), QString()},
        {1, QStringLiteral("Title"), QString()},
        {1, QStringLiteral("MedicalHistoryId"),
         QStringLiteral("The program keeps a column named \"MedicalHistoryId\" in the table of \"Medical History\".") +
             another},
        {1, QStringLiteral(u"\uFEFF"), QStringLiteral(u"\"\uFEFF\" holds an invisible or control character (U+FEFF).") +
                                           another},
        {1, QStringLiteral("   "), QStringLiteral("\"   \" shows nothing: it holds no visible character.") + another},
        {1, QStringLiteral(u"Team \U0001F469\u200D\U0001F4BB"), QString()},
        {1, QStringLiteral(u"\u200DTeam"),
         QStringLiteral(u"\"\u200DTeam\" holds a joiner (U+200D) that does not stand between two visible characters.") +
             another},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case selects its tab first, since names are checked against the shown tab's fields.
        w->TabStrip1->setCurrentIndex(c.tab);
        settle();
        env.desktop.messages.clear();
        // The slot count is kept so an accepted name adds exactly one slot.
        const size_t before = w->fieldSlots().size();
        addField(w, c.name, QStringLiteral("about it"));
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
            EXPECT_EQ(w->fieldSlots().size(), before + 1);
            EXPECT_TRUE(w->txtFieldName->text().isEmpty());
        } else {
            EXPECT_EQ(env.desktop.messageTexts(), QStringList{c.refusal});
            EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
            EXPECT_EQ(w->fieldSlots().size(), before);
            // What was typed stays for correcting.
            EXPECT_EQ(w->txtFieldName->text(), c.name);
            EXPECT_EQ(w->txtFieldDescription->text(), QStringLiteral("about it"));
        }
    }
    // Only the names accepted are stored.
    env.desktop.messages.clear();
    // The save must succeed even though "rowid" would now be refused.
    click(w->cmdSave);
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    // Fields come in tab, then display order: the loaded three, the earlier "rowid", then the
    // accepted ones, with "Title" once on each tab.
    EXPECT_EQ(env.scalar(QStringLiteral("select group_concat(FieldName, ',') from (select FieldName from FieldInfo "
                                        "order by TabId, FieldDisplayOrder)"))
                  .toString(),
              QStringLiteral(u"First Name,Middle Name,Last Name,rowid,Title,Active,Title,Team \U0001F469\u200D\U0001F4BB"));
}

TEST_F(DesignerTest, RefusesNamesThatReadLikeAnotherOrShowNothingAndStoresTheOthersAsTyped)
{
    // Beside the stored layout, a tab and a field the designer does not own.
    env.exec(QStringLiteral("INSERT INTO TabInfo (TabNam, TabDescription, TabEdit) VALUES ('Fixed', '', 0)"));
    env.exec(QStringLiteral("INSERT INTO FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, fieldLeft, "
                            "fieldTop, labelLeft, labelTop, fieldWidth, FieldEdit) VALUES (1, 'Nickname', '', 9, "
                            "'3240', '1540', '240', '1540', '2895', 0)"));
    DatabaseGenerator* w = open(); // "Personal Information" with First, Middle and Last Name
    const QString tabTaken = QStringLiteral("There is already a tab named \"%1\". Please choose another tab name.");
    const QString fieldTaken = QStringLiteral(
        "The tab \"Personal Information\" already has a field named \"%1\". Please choose another field name.");
    const QString tabNothing =
        QStringLiteral("\"%1\" shows nothing: it holds no visible character. Please choose another tab name.");
    const QString fieldNothing =
        QStringLiteral("\"%1\" shows nothing: it holds no visible character. Please choose another field name.");
    const QString persian = QStringLiteral(u"\u0646\u0627\u0645\u200C\u062E\u0627\u0646\u0648\u0627\u062F\u06AF\u06CC");
    const QString team = QStringLiteral(u"\U0001F469\u200D\U0001F4BB");
    const QString england = QStringLiteral(u"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F");
    struct Case {
        bool tab; // a tab; otherwise a field of "Personal Information"
        QString name;
        QString refusal; // empty: accepted
    };
    const Case cases[] = {
        {true, QStringLiteral("Notes"), QString()},
        {true, QStringLiteral(u"No\u00ADtes"), tabTaken.arg(QStringLiteral("Notes"))},
        {true, QStringLiteral(u"Notes\uFE0F"), tabTaken.arg(QStringLiteral("Notes"))},
        {true, QStringLiteral(u"Notes\u034F"), tabTaken.arg(QStringLiteral("Notes"))},
        {true, QStringLiteral(u"No\u200Dtes"), tabTaken.arg(QStringLiteral("Notes"))},
        {true, QStringLiteral("Note"), QString()},
        {true, QStringLiteral(u"Caf\u00E9"), QString()},
        {true, QStringLiteral(u"Cafe\u0301"), tabTaken.arg(QStringLiteral(u"Caf\u00E9"))},
        {true, QStringLiteral("Cafe"), QString()},
        {true, QStringLiteral(u"Fi\u00ADxed"), tabTaken.arg(QStringLiteral("Fixed"))},
        {true, QStringLiteral(u"\u017Fecurity"),
         QStringLiteral(u"\"\u017Fecurity\" is the name of one of the program's own tables. Please choose another tab name.")},
        {true, QStringLiteral(u"\u3164"), tabNothing.arg(QStringLiteral(u"\u3164"))},
        {true, QStringLiteral(u"\u115F\u1160"), tabNothing.arg(QStringLiteral(u"\u115F\u1160"))},
        {true, QStringLiteral(u"\u2800 \u2800"), tabNothing.arg(QStringLiteral(u"\u2800 \u2800"))},
        {true, QStringLiteral(u"\u034F"), tabNothing.arg(QStringLiteral(u"\u034F"))},
        {true, persian, QString()},
        {true, team, QString()},
        {true, england, QString()},
        {false, QStringLiteral(u"Fir\u00ADst Name"), fieldTaken.arg(QStringLiteral("First Name"))},
        {false, QStringLiteral(u"Nick\u200Dname"), fieldTaken.arg(QStringLiteral("Nickname"))},
        {false, QStringLiteral("Title"), QString()},
        {false, QStringLiteral(u"TITLE\uFE0F"), fieldTaken.arg(QStringLiteral("Title"))},
        {false, QStringLiteral(u"Acti\u00ADve"),
         QStringLiteral(u"The program keeps a column named \"Acti\u00ADve\" in the table of \"Personal Information\". "
                        u"Please choose another field name.")},
        {false, QStringLiteral(u"\u3164\u3164"), fieldNothing.arg(QStringLiteral(u"\u3164\u3164"))},
        {false, QStringLiteral(u"Caf\u00E9"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        env.desktop.messages.clear();
        // Tab and field counts are kept so each accepted case adds exactly one of the kind it
        // names.
        const int tabs = w->TabStrip1->count();
        const size_t fields = w->fieldSlots().size();
        if (c.tab) {
            addTab(w, c.name);
        } else {
            // Fields always go to the first tab, "Personal Information".
            w->TabStrip1->setCurrentIndex(0);
            settle();
            addField(w, c.name);
        }
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
            EXPECT_EQ(w->TabStrip1->count(), tabs + (c.tab ? 1 : 0));
            EXPECT_EQ(w->fieldSlots().size(), fields + (c.tab ? 0 : 1));
        } else {
            EXPECT_EQ(env.desktop.messageTexts(), QStringList{c.refusal});
            EXPECT_EQ(w->TabStrip1->count(), tabs);
            EXPECT_EQ(w->fieldSlots().size(), fields);
            // What was typed stays for correcting.
            EXPECT_EQ((c.tab ? w->txtTableName : w->txtFieldName)->text(), c.name);
        }
    }
    // What was taken is stored exactly as typed.
    env.desktop.messages.clear();
    // Saving what was accepted must show no message.
    click(w->cmdSave);
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(env.scalar(QStringLiteral("select group_concat(TabNam, '|') from (select TabNam from TabInfo where "
                                        "TabEdit = 1 order by TabId)"))
                  .toString(),
              QStringList({QStringLiteral("Personal Information"), QStringLiteral("Notes"), QStringLiteral("Note"),
                           QStringLiteral(u"Caf\u00E9"), QStringLiteral("Cafe"), persian, team, england})
                  .join(QLatin1Char('|')));
    // Only the designer's own fields of tab 1 are listed, so the not-owned "Nickname" is left out.
    EXPECT_EQ(env.scalar(QStringLiteral("select group_concat(FieldName, '|') from (select FieldName from FieldInfo "
                                        "where TabId = 1 and FieldEdit = 1 order by FieldDisplayOrder)"))
                  .toString(),
              QStringLiteral(u"First Name|Middle Name|Last Name|Title|Caf\u00E9"));
}

TEST_F(DesignerTest, AFieldNameOfAFieldItDoesNotOwnIsRefusedWhenAddedAndAtSave)
{
    // A field of the tab that the designer leaves alone, with its column.
    const QString notOwned = QStringLiteral(
        "INSERT INTO FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, fieldLeft, fieldTop, labelLeft, "
        "labelTop, fieldWidth, FieldEdit) VALUES (1, %1, '', 9, '3240', '1540', '240', '1540', '2895', 0)");
    // db::quoteText turns the name into an SQL text literal.
    env.exec(notOwned.arg(db::quoteText(QStringLiteral("Nickname"))));
    // The tab's table gets the matching column too.
    env.exec(QStringLiteral("ALTER TABLE [Personal Information] ADD COLUMN Nickname TEXT"));
    // Every field name, not-owned ones first, since FieldEdit 0 sorts before 1.
    const QString rows = QStringLiteral("select group_concat(FieldName, ',') from (select FieldName from FieldInfo "
                                        "order by FieldEdit, FieldName)");
    DatabaseGenerator* w = open();
    const QString taken =
        QStringLiteral("The tab \"Personal Information\" already has a field named \"%1\". Please choose another field name.");
    // Neither a change of case nor a leading blank gets past the not-owned "Nickname".
    for (const char* name : {"NICKNAME", " nickname"}) {
        SCOPED_TRACE(name);
        env.desktop.messages.clear();
        addField(w, QLatin1String(name));
        EXPECT_EQ(env.desktop.messageTexts(), QStringList{taken.arg(QStringLiteral("Nickname"))});
        // Still only the three loaded fields, and Text1 keeps its four slots.
        EXPECT_EQ(w->fieldSlots().size(), 3u);
        EXPECT_EQ(w->Text1.size(), 4);
        EXPECT_EQ(w->txtFieldName->text(), QLatin1String(name));
    }

    // Added before another program stored a field of that name: the save
    // finds the layout changed and writes nothing.
    env.desktop.messages.clear();
    // "ALIAS" is accepted while nothing of that name exists.
    addField(w, QStringLiteral("ALIAS"));
    ASSERT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    // Another program now stores "Alias" as a field the designer does not own.
    env.exec(notOwned.arg(db::quoteText(QStringLiteral("Alias"))));
    const QString withAlias = env.scalar(rows).toString();
    click(w->cmdSave);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("changed by another window or program")))
        << env.desktop.lastMessage().text.toStdString();
    // Nothing was written: the rows are those left by the other program's insert.
    EXPECT_EQ(env.scalar(rows).toString(), withAlias);
    w->closeForm();
    settle();
    // Opened again, the designer refuses it when it is added.
    w = open();
    env.desktop.messages.clear();
    // Read with the layout this time, "Alias" is refused when added; the save then shows nothing
    // more and writes nothing.
    addField(w, QStringLiteral("alias"));
    EXPECT_EQ(env.desktop.messageTexts(), QStringList{taken.arg(QStringLiteral("Alias"))});
    click(w->cmdSave);
    EXPECT_EQ(env.desktop.messages.size(), 1u) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(env.scalar(rows).toString(), withAlias);
}

TEST_F(DesignerTest, ANameTakenByTheDatabaseAfterItWasAddedIsRefusedAtSave)
{
    // An index needs a table, so one is made to hold it.
    env.exec(QStringLiteral("CREATE TABLE Inventory (ItemId INTEGER PRIMARY KEY, Item TEXT)"));
    DatabaseGenerator* w = open();
    const QStringList stored = storedLayout();
    addTab(w, QStringLiteral("Later"));
    w->TabStrip1->setCurrentIndex(w->TabStrip1->count() - 1);
    settle();
    addField(w, QStringLiteral("Note"));
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    // The index "later" now clashes, ignoring case, with the caption "Later" added before it.
    env.exec(QStringLiteral("CREATE INDEX later ON Inventory (Item)"));
    click(w->cmdSave);
    // The refusal quotes the index as the database names it.
    EXPECT_EQ(env.desktop.messageTexts(),
              QStringList{QStringLiteral(
                  "The layout was not saved:\n\nThe database already has an index named \"later\".")});
    EXPECT_EQ(storedLayout(), stored);
    EXPECT_EQ(env.scalar(QStringLiteral("select group_concat(TabNam, ',') from TabInfo")).toString(),
              QStringLiteral("Personal Information"));
    // The window keeps what was designed in it.
    EXPECT_EQ(tabCaptions(w).last(), QStringLiteral("Later"));
    // The three loaded fields plus "Note".
    EXPECT_EQ(w->fieldSlots().size(), 4u);
}

// ---------------------------------------------------------------- fields

TEST_F(DesignerTest, FieldsAddedToAnEmptyTabStackDownAndNumberThemselves)
{
    // No tabs or fields, so the first boxes start at the top.
    emptyLayout();
    DatabaseGenerator* w = open();
    addTab(w, QStringLiteral("Contacts"), QStringLiteral("How to reach the client"));
    addTab(w, QStringLiteral("Other"));
    addField(w, QStringLiteral("Phone"), QStringLiteral("Daytime number"));
    addField(w, QStringLiteral("Fax"));
    addField(w, QStringLiteral("Mobile"));
    EXPECT_TRUE(env.desktop.messages.empty());
    ASSERT_EQ(w->Text1.size(), 4);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Each new box goes 415 twips below the last, 375 high plus a 40 gap; for k = 1 that is
        // -120 + 415 = 295.
        const int top = -120 + k * 415;
        // A new field's label is 2775 wide and its box starts at 3120, unlike loaded fields at
        // 2895 and 3240.
        EXPECT_EQ(at(w->Label1[k]), QRect(240, top, 2775, 375));
        EXPECT_EQ(at(w->Text1[k]), QRect(3120, top, 2895, 375));
        EXPECT_EQ(w->Text2[k]->text(), QString::number(k));
        EXPECT_FALSE(w->Text2[k]->isVisible());
    }
    EXPECT_EQ(w->Label1[1]->text(), QStringLiteral("Phone"));
    EXPECT_EQ(w->Label1[1]->toolTip(), QStringLiteral("Daytime number"));
    EXPECT_EQ(w->Text1[2]->toolTip(), QStringLiteral("Fax"));
    EXPECT_TRUE(w->txtFieldName->text().isEmpty());

    ASSERT_EQ(w->fieldSlots().size(), 3u);
    const auto& phone = w->fieldSlots()[0];
    EXPECT_EQ(phone.FldTabName, QStringLiteral("Contacts"));
    EXPECT_EQ(phone.FldTabDescription, QStringLiteral("How to reach the client"));
    EXPECT_EQ(phone.FldDescription, QStringLiteral("Daytime number"));
    // Slot positions are held as text in twips.
    EXPECT_EQ(phone.FldTop, QStringLiteral("295"));
    EXPECT_EQ(phone.FldLeft, QStringLiteral("3120"));
    EXPECT_EQ(phone.FldLabelTop, QStringLiteral("295"));
    EXPECT_EQ(phone.FldLabelLeft, QStringLiteral("240"));
    EXPECT_EQ(phone.FldWidth, QStringLiteral("2895"));
    // Three fields use slots 1 to 3, so the count is 4.
    EXPECT_EQ(w->FieldSlotCount(), 4);
    // Each add brings the earlier boxes' numbers in; the newest keeps its count.
    EXPECT_EQ(orders(w), (QList<int>{1, 2, 4}));

    // Changing tabs rebuilds the boxes from the slots and gives the newest its order 3; "Other"
    // has no fields, so only slot 0 is left.
    w->TabStrip1->setCurrentIndex(1);
    settle();
    EXPECT_EQ(orders(w), (QList<int>{1, 2, 3}));
    EXPECT_EQ(w->Text1.size(), 1);
}

TEST_F(DesignerTest, AFieldAddedAfterLoadedOnesTakesTheNextNumberUnderTheLastBox)
{
    // The loaded orders are 5 and 9, leaving a gap and going past the slot count.
    env.exec(QStringLiteral("UPDATE FieldInfo SET FieldDisplayOrder = 5 WHERE FieldName = 'First Name'"));
    env.exec(QStringLiteral("UPDATE FieldInfo SET FieldDisplayOrder = 9 WHERE FieldName = 'Middle Name'"));
    env.exec(QStringLiteral("DELETE * FROM FieldInfo WHERE FieldName = 'Last Name'"));
    DatabaseGenerator* w = open();
    // Slot 0 plus two loaded fields.
    ASSERT_EQ(w->Text1.size(), 3);
    // Box 2 is dragged so the new field can be seen to follow the moved box.
    drag(w->Text1[2], QPoint(30, 60));
    const QRect moved = at(w->Text1[2]);
    addField(w, QStringLiteral("Title"));
    ASSERT_EQ(w->Text1.size(), 4);
    // The new box shows the order after the highest, 9 + 1 = 10.
    EXPECT_EQ(w->Text2[3]->text(), QStringLiteral("10"));
    // It sits 415 twips below the moved box, at the new-field left of 3120.
    EXPECT_EQ(at(w->Text1[3]), QRect(3120, moved.y() + 375 + 40, 2895, 375));
    // Its slot keeps the slot count 4 until a tab change renumbers it to 10.
    EXPECT_EQ(orders(w), (QList<int>{5, 9, 4}));
    addTab(w, QStringLiteral("Other"));
    w->TabStrip1->setCurrentIndex(1);
    settle();
    EXPECT_EQ(orders(w), (QList<int>{5, 9, 10}));
}

TEST_F(DesignerTest, LeavingATabAndComingBackKeepsWhereItsFieldsWere)
{
    DatabaseGenerator* w = open();
    addTab(w, QStringLiteral("Contacts"));
    // A drag of 20 by 40 pixels moves the box 300 by 600 twips.
    drag(w->Text1[1], QPoint(20, 40));
    // A press at 10 by 5 pixels on label 3 moves it 150 by 75 twips.
    mouse(w->Label1[3], QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton, Qt::LeftButton);
    // Showing box 2 ties the width box to it, so the width typed next goes to box 2.
    focus(w, 2);
    w->txtWidth->setText(QStringLiteral("1500"));
    const QRect box1 = at(w->Text1[1]), box2 = at(w->Text1[2]), label3 = at(w->Label1[3]);
    EXPECT_EQ(box1, QRect(3240 + 300, 295 + 600, 2895, 375));
    EXPECT_EQ(label3, QRect(240 + 150, 1125 + 75, 2895, 375));

    w->TabStrip1->setCurrentIndex(1);
    settle();
    // The new tab starts empty: only slot 0.
    EXPECT_EQ(w->Text1.size(), 1);
    addField(w, QStringLiteral("Phone"));
    w->TabStrip1->setCurrentIndex(0);
    settle();
    ASSERT_EQ(w->Text1.size(), 4);
    EXPECT_EQ(at(w->Text1[1]), box1);
    EXPECT_EQ(at(w->Text1[2]), box2);
    EXPECT_EQ(box2.width(), 1500);
    EXPECT_EQ(at(w->Label1[3]).topLeft(), label3.topLeft());
    // The label of a rebuilt field takes its box's width.
    EXPECT_EQ(at(w->Label1[2]).width(), 1500);
    w->TabStrip1->setCurrentIndex(1);
    settle();
    // Back on "Contacts", its one field returns.
    ASSERT_EQ(w->Text1.size(), 2);
    EXPECT_EQ(w->Label1[1]->text(), QStringLiteral("Phone"));
}

// ---------------------------------------------------------------- saving

TEST_F(DesignerTest, ASavedLayoutComesBackTheSameAndKeepsEveryOrderAndDescription)
{
    // A tab the designer does not own stays as it is.
    env.exec(QStringLiteral("INSERT INTO TabInfo (TabNam, TabDescription, TabEdit) VALUES ('Fixed', '', 0)"));
    DatabaseGenerator* w = open();
    // A caption with an apostrophe saves like any other.
    addTab(w, QStringLiteral("Children's Medical History"), QStringLiteral("Past illnesses"));
    w->TabStrip1->setCurrentIndex(1);
    settle();
    // Descriptions may hold commas or be empty.
    addField(w, QStringLiteral("Blood Group"), QStringLiteral("A, B, AB or 0"));
    addField(w, QStringLiteral("Allergies"), QStringLiteral(""));
    addField(w, QStringLiteral("Doctor's Name"), QStringLiteral("Family doctor"));
    // Box 2, "Allergies", is dragged 100 by 10 pixels, 1500 by 150 twips.
    drag(w->Text1[2], QPoint(100, 10));
    shiftPress(w, 1);
    shiftPress(w, 2);
    shiftPress(w, 3);
    // Button 5, Align Left, takes the first picked box's left, 3120, so box 2 keeps only its move
    // down to 860 (710 + 150).
    w->toolbarButton(5)->trigger();
    focus(w, 3);
    w->txtWidth->setText(QStringLiteral("4000"));
    click(w->cmdSave);
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();

    // "Allergies" keeps its label at 710 while its box stands at 860: a drag moves the box alone.
    const QStringList expected = {
        QStringLiteral("Children's Medical History/Blood Group/A, B, AB or 0/1/3120,295/240,295/2895"),
        QStringLiteral("Personal Information/First Name/First name/1/3240,295/240,295/2895"),
        QStringLiteral("Children's Medical History/Allergies//2/3120,860/240,710/2895"),
        QStringLiteral("Personal Information/Middle Name/Middle name/2/3240,710/240,710/2895"),
        QStringLiteral("Children's Medical History/Doctor's Name/Family doctor/3/3120,1125/240,1125/4000"),
        QStringLiteral("Personal Information/Last Name/Last name/3/3240,1125/240,1125/2895"),
    };
    EXPECT_EQ(storedLayout(), expected);
    // Every saved row gets an order and a description, empty when none was typed.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from FieldInfo where FieldDisplayOrder is null")).toInt(), 0);
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from FieldInfo where FieldDescription is null")).toInt(), 0);
    EXPECT_EQ(env.scalar(
                  QStringLiteral("select TabDescription from TabInfo where TabNam = 'Children''s Medical History'")),
              QVariant(QStringLiteral("Past illnesses")));
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from TabInfo where TabNam = 'Fixed' and TabEdit = 0")).toInt(),
              1);
    // The tabs in strip order; the designer's own rows carry the flag's default.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from TabInfo where TabEdit = 1")).toInt(), 2);
    // Six owned fields: three loaded and three added.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from FieldInfo where FieldEdit = 1")).toInt(), 6);

    w->closeForm();
    settle();
    DatabaseGenerator* again = open();
    EXPECT_EQ(tabCaptions(again),
              (QStringList{QStringLiteral("Personal Information"), QStringLiteral("Children's Medical History")}));
    again->TabStrip1->setCurrentIndex(1);
    settle();
    ASSERT_EQ(again->Text1.size(), 4);
    // The reopened window places the boxes as they were saved.
    EXPECT_EQ(at(again->Text1[2]), QRect(3120, 860, 2895, 375));
    EXPECT_EQ(at(again->Text1[3]), QRect(3120, 1125, 4000, 375));
    EXPECT_EQ(again->Label1[3]->toolTip(), QStringLiteral("Family doctor"));
    // Saving again without changes writes the same layout.
    click(again->cmdSave);
    EXPECT_EQ(storedLayout(), expected);
}

TEST_F(DesignerTest, ASaveKeepsTheRowsTheDesignerDoesNotOwnWithTheirTabs)
{
    // A field the designer does not own under its tab; a tab it does not own
    // holding a field it does.
    const QString field = QStringLiteral(
        "INSERT INTO FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, fieldLeft, fieldTop, labelLeft, "
        "labelTop, fieldWidth, FieldEdit) VALUES (%1, '%2', '', %3, '3240', '1540', '240', '1540', '2895', %4)");
    // "Badge", not owned, sits under the designer's tab 1.
    env.exec(field.arg(1).arg(QStringLiteral("Badge")).arg(4).arg(0));
    // "Legacy" is a tab the designer does not own; it then gets "Code", a field the designer does
    // own.
    const qint64 legacy = env.insert(QStringLiteral("TabInfo"), {{QStringLiteral("TabNam"), QStringLiteral("Legacy")},
                                                                 {QStringLiteral("TabDescription"), QString()},
                                                                 {QStringLiteral("TabEdit"), 0}});
    env.exec(field.arg(legacy).arg(QStringLiteral("Code")).arg(5).arg(1));
    // Every layout row with its tab's caption.
    auto rows = [this] {
        return env
            .scalar(QStringLiteral(
                "SELECT group_concat(row, '|') FROM (SELECT ifnull(t.TabNam, '(no tab)') || '/' || "
                "ifnull(t.TabEdit, '') || '/' || "
                "f.FieldName || '/' || f.FieldEdit || '/' || f.FieldDisplayOrder || '/' || f.fieldTop AS row FROM "
                "FieldInfo f LEFT JOIN TabInfo t ON f.TabId = t.TabId ORDER BY row)"))
            .toString();
    };
    const QString before = rows();
    ASSERT_TRUE(before.contains(QStringLiteral("Personal Information/1/Badge/0/4/1540"))) << before.toStdString();
    ASSERT_TRUE(before.contains(QStringLiteral("Legacy/0/Code/1/5/1540"))) << before.toStdString();

    DatabaseGenerator* w = open();
    // A save without changes writes the rows back unchanged.
    click(w->cmdSave);
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    EXPECT_EQ(rows(), before);
    // A save that adds rows leaves the others as they were too.
    addField(w, QStringLiteral("Title"));
    addTab(w, QStringLiteral("Contacts"));
    click(w->cmdSave);
    // A second save in a row writes the same rows again.
    click(w->cmdSave);
    EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
    // "Title" is the only new field row; "Contacts" has no fields, so it shows only among the
    // tabs.
    EXPECT_EQ(rows(), before + QStringLiteral("|Personal Information/1/Title/1/4/1540"));
    // "Legacy" keeps its place between the designer's own tabs.
    EXPECT_EQ(env.scalar(QStringLiteral("select group_concat(TabNam, ',') from TabInfo")).toString(),
              QStringLiteral("Personal Information,Legacy,Contacts"));
}

TEST_F(DesignerTest, ASaveNeverReplacesALayoutChangedSinceTheWindowReadIt)
{
    const QString changed = QStringLiteral(
        "The record layout was changed by another window or program after this window read it. Nothing was saved, "
        "so that those changes are kept. Close the designer and open it again to work on the layout as it is now.");
    struct Case {
        const char* meanwhile;
        std::function<void()> change;
        bool refused;
    };
    // What happens between this window's reading of the layout and its save.
    auto otherDesigner = [this](bool addsATab) {
        return [this, addsATab] {
            DatabaseGenerator* other = open();
            if (addsATab) {
                addTab(other, QStringLiteral("Visits"));
                other->TabStrip1->setCurrentIndex(other->TabStrip1->count() - 1);
                settle();
                addField(other, QStringLiteral("Place"));
            }
            click(other->cmdSave);
            other->closeForm();
            settle();
        };
    };
    // The first three cases change what is stored between read and save, which must stop the save.
    const Case cases[] = {
        {"another designer saves a new tab", otherDesigner(true), true},
        {"another program moves a field",
         [this] { env.exec(QStringLiteral("UPDATE FieldInfo SET fieldTop = '2000' WHERE FieldName = 'Last Name'")); },
         true},
        {"another program adds a tab of the record view",
         [this] {
             env.exec(QStringLiteral("INSERT INTO TabInfo (TabNam, TabDescription, TabEdit) VALUES ('Fixed', '', 0)"));
         },
         true},
        // The same layout written again (under new ids) loses nothing.
        {"another designer saves without changes", otherDesigner(false), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        // A caption of its own for each case.
        const QString mine = QStringLiteral("Contacts %1").arg(++n);
        // The window reads the layout before the change is made.
        DatabaseGenerator* w = open();
        c.change();
        // Taken after the change, so a refused save must leave exactly these.
        const QStringList stored = storedLayout();
        const QVariant tabs = env.scalar(QStringLiteral("select group_concat(TabNam, ',') from TabInfo"));
        env.desktop.messages.clear();
        addTab(w, mine);
        w->TabStrip1->setCurrentIndex(w->TabStrip1->count() - 1);
        settle();
        addField(w, QStringLiteral("Phone"));
        click(w->cmdSave);
        if (c.refused) {
            EXPECT_EQ(env.desktop.messageTexts(), QStringList{changed});
            EXPECT_EQ(storedLayout(), stored);
            EXPECT_EQ(env.scalar(QStringLiteral("select group_concat(TabNam, ',') from TabInfo")), tabs);
            // The window keeps what was designed in it.
            EXPECT_EQ(tabCaptions(w).last(), mine);
            // The new field is still the last label in the window.
            EXPECT_EQ(w->Label1.last()->text(), QStringLiteral("Phone"));
        } else {
            EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
            // Accepted, the save adds the one new field row.
            EXPECT_EQ(storedLayout().size(), stored.size() + 1);
            // The window's own save is the layout it holds: it saves again.
            addField(w, QStringLiteral("Fax"));
            click(w->cmdSave);
            EXPECT_TRUE(env.desktop.messages.empty()) << env.desktop.lastMessage().text.toStdString();
            EXPECT_EQ(storedLayout().size(), stored.size() + 2);
        }
        w->closeForm();
        settle();
    }
}

TEST_F(DesignerTest, AFailedSaveLeavesTheStoredLayoutAsItWas)
{
    // The trigger aborts the insert of "Boom", so the save fails part-way.
    env.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FieldInfo WHEN NEW.FieldName = 'Boom' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = storedLayout();
    DatabaseGenerator* w = open();
    addTab(w, QStringLiteral("Contacts"));
    addField(w, QStringLiteral("Phone"));
    addField(w, QStringLiteral("Boom"));
    click(w->cmdSave);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QStringLiteral("The layout could not be saved.")));
    // Rows written before the failure are undone; the stored layout is the one from before.
    EXPECT_EQ(storedLayout(), before);
    // The new tab was not kept either.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from TabInfo")).toInt(), 1);
    // The window keeps what was designed.
    EXPECT_EQ(w->fieldSlots().size(), 5u);
    // The window stays open.
    EXPECT_TRUE(w->isVisible());
}

TEST_F(DesignerTest, ALayoutThatCannotBeReadWholeIsNeverSavedOverIt)
{
    // The load stops silently at a row it cannot read; what it read stays.
    env.exec(QStringLiteral("UPDATE FieldInfo SET fieldWidth = NULL WHERE FieldName = 'Middle Name'"));
    const QStringList before = storedLayout();
    DatabaseGenerator* w = open();
    EXPECT_TRUE(env.desktop.messages.empty());
    // Only "First Name", read before it, was loaded, and no message was shown.
    EXPECT_EQ(w->fieldSlots().size(), 1u);
    click(w->cmdSave);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    // The save refuses rather than write the part it read over the whole stored layout.
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("could not be read completely")));
    EXPECT_EQ(storedLayout(), before);
}

TEST_F(DesignerTest, AStoredPositionThatIsNoNumberIsReportedWhenItsTabIsShown)
{
    // A top that is no number loads from the table but fails when the tab shows its fields.
    env.exec(QStringLiteral("UPDATE FieldInfo SET fieldTop = 'abc' WHERE FieldName = 'Middle Name'"));
    DatabaseGenerator* w = open();
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    // The message quotes the bad value.
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("\"abc\"")));
    // The fields shown before it stay.
    ASSERT_EQ(w->Text1.size(), 2);
    EXPECT_EQ(w->Label1[1]->text(), QStringLiteral("First Name"));
}

TEST_F(DesignerTest, ExitDropsWhatWasNotSaved)
{
    const QStringList before = storedLayout();
    DatabaseGenerator* w = open();
    addTab(w, QStringLiteral("Contacts"));
    addField(w, QStringLiteral("Phone"));
    // Exit closes without asking and without saving.
    click(w->cmdExit);
    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_EQ(storedLayout(), before);
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from TabInfo")).toInt(), 1);
    // No designer is left among the subwindows.
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        EXPECT_FALSE(qobject_cast<DatabaseGenerator*>(s->widget()));
}

// ---------------------------------------------------------------- design surface

TEST_F(DesignerTest, TheGridHasADotAtEveryStepInsideTheSurface)
{
    emptyLayout();
    DatabaseGenerator* w = open();
    // Counts the surface's pixels in its text colour; with no fields on it, these are the grid
    // dots.
    auto dots = [&] {
        const QImage image = w->Picture1->grab().toImage();
        const QRgb ink = w->Picture1->palette().color(QPalette::WindowText).rgb();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == ink) ++count;
        return count;
    };
    struct Case {
        const char* size;
        int columns, rows;
    };
    // Dots come in columns by rows over the 689 by 473 pixel surface, 51 by 35 = 1785 for grid
    // size 4; a finer grid gives more.
    for (const Case& c : {Case{"4", 51, 35}, Case{"1", 206, 141}, Case{"10", 20, 14}}) {
        SCOPED_TRACE(c.size);
        w->txtGridSize->setCurrentText(QLatin1String(c.size));
        EXPECT_EQ(dots(), c.columns * c.rows);
    }
    // Unchecking hides every dot; checking again redraws at the last size, 10.
    w->chkGrid->click();
    EXPECT_EQ(dots(), 0);
    w->chkGrid->click();
    EXPECT_EQ(dots(), 20 * 14);
    // Drawing leaves the slot table alone: the next field takes the next slot.
    addTab(w, QStringLiteral("Contacts"));
    addField(w, QStringLiteral("Phone"));
    // The one field uses slot 1, making the count 2, so drawing took no slot.
    EXPECT_EQ(w->FieldSlotCount(), 2);
}

TEST_F(DesignerTest, LockingStopsTheMouseButNotTheToolbarOrTheWidthBox)
{
    DatabaseGenerator* w = open();
    // Buttons are numbered from 1; 3 and 6 are separators.
    EXPECT_EQ(w->toolbarButton(1)->toolTip(), QStringLiteral("Lock Objects"));
    EXPECT_EQ(w->toolbarButton(2)->toolTip(), QStringLiteral("Unlock Objects"));
    EXPECT_TRUE(w->toolbarButton(3)->isSeparator());
    EXPECT_EQ(w->toolbarButton(4)->text(), QStringLiteral("Align Top"));
    EXPECT_EQ(w->toolbarButton(5)->text(), QStringLiteral("Align Left"));
    EXPECT_TRUE(w->toolbarButton(6)->isSeparator());
    EXPECT_EQ(w->toolbarButton(7)->text(), QStringLiteral("Same Width"));

    // Button 1 locks the objects.
    w->toolbarButton(1)->trigger();
    EXPECT_TRUE(w->ObjectsLocked);
    const QRect box = at(w->Text1[2]), label = at(w->Label1[2]);
    // Cleared so it can be seen to fill from the dragged box.
    w->txtWidth->clear();
    drag(w->Text1[2], QPoint(40, 40));
    mouse(w->Label1[2], QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(at(w->Text1[2]), box);
    EXPECT_EQ(at(w->Label1[2]), label);
    // The width box still follows the dragged box.
    EXPECT_EQ(w->txtWidth->text(), QStringLiteral("2895"));
    // The width box's tag names the box it sizes, here 2.
    EXPECT_EQ(common::tabs::controlTag(w->txtWidth), QStringLiteral("2"));
    shiftPress(w, 1);
    shiftPress(w, 3);
    // Align Top still works while locked: box 3 takes box 1's top, 295.
    w->toolbarButton(4)->trigger();
    EXPECT_EQ(at(w->Text1[3]).y(), 295);
    focus(w, 2);
    w->txtWidth->setText(QStringLiteral("3300"));
    // A typed width still resizes box 2 while locked.
    EXPECT_EQ(at(w->Text1[2]).width(), 3300);

    w->toolbarButton(2)->trigger();
    EXPECT_FALSE(w->ObjectsLocked);
    // A move puts the box's corner where the pointer is; a press on a label
    // puts the label's corner at the press point.
    drag(w->Text1[2], QPoint(40, 20));
    // A 40 by 20 pixel move is 600 by 300 twips; the width stays 3300.
    EXPECT_EQ(at(w->Text1[2]), QRect(box.x() + 600, box.y() + 300, 3300, 375));
    mouse(w->Label1[2], QEvent::MouseButtonPress, QPoint(4, 2), Qt::LeftButton, Qt::LeftButton);
    // A press at 4 by 2 pixels moves the label 60 by 30 twips.
    EXPECT_EQ(at(w->Label1[2]).topLeft(), label.topLeft() + QPoint(60, 30));
    // The right button moves no label; a held Shift moves no box.
    mouse(w->Label1[2], QEvent::MouseButtonPress, QPoint(4, 2), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(at(w->Label1[2]).topLeft(), label.topLeft() + QPoint(60, 30));
    mouse(w->Text1[1], QEvent::MouseMove, QPoint(40, 20), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(at(w->Text1[1]).topLeft(), QPoint(3240, 295));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(DesignerTest, AligningTakesTheFirstSelectedBoxAndClearsTheSelection)
{
    struct Case {
        int button;
        QList<int> picks;
        // The boxes' rectangles afterwards, by index 1 to 3.
        QList<QRect> after;
    };
    // Boxes 1 to 3 start at (3240, 295 / 710 / 1125), 2895 wide; box 2 is
    // moved and box 3 made wider first.
    const QRect one(3240, 295, 2895, 375), two(3540, 1010, 2895, 375), three(3240, 1125, 4000, 375);
    // The 20 by 20 pixel drag puts box 2 at 3540, 1010. Align Left with box 2 first moves boxes 1
    // and 3 to 3540; Align Top with box 3 first moves box 2 to 1125; Same Width with box 3 first
    // gives box 1 its 4000, the repeated pick adding nothing; a single pick changes nothing and
    // asks nothing. Labels never move.
    for (const Case& c : {Case{5, {2, 1, 3}, {QRect(3540, 295, 2895, 375), two, QRect(3540, 1125, 4000, 375)}},
                          Case{4, {3, 2}, {one, QRect(3540, 1125, 2895, 375), three}},
                          Case{7, {3, 1, 1}, {QRect(3240, 295, 4000, 375), two, three}},
                          Case{7, {2}, {one, two, three}}}) {
        SCOPED_TRACE(c.button);
        DatabaseGenerator* w = open();
        drag(w->Text1[2], QPoint(20, 20));
        focus(w, 3);
        w->txtWidth->setText(QStringLiteral("4000"));
        const QRect labels[] = {at(w->Label1[1]), at(w->Label1[2]), at(w->Label1[3])};
        for (int k : c.picks) shiftPress(w, k);
        // The picks are listed in press order, repeats included.
        EXPECT_EQ(*w->SelectedFields(), c.picks);
        w->toolbarButton(c.button)->trigger();
        EXPECT_TRUE(env.desktop.messages.empty());
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(at(w->Text1[k]), c.after[k - 1]) << "box " << k;
            EXPECT_EQ(at(w->Label1[k]), labels[k - 1]) << "label " << k;
        }
        EXPECT_TRUE(w->SelectedFields()->isEmpty());
        // After the clear a further click does nothing.
        w->toolbarButton(c.button)->trigger();
        EXPECT_TRUE(env.desktop.messages.empty());
        w->closeForm();
        settle();
    }
}

TEST_F(DesignerTest, AligningWithoutASelectionOrWithBoxesGoneAsksForObjects)
{
    DatabaseGenerator* w = open();
    // Align Top with nothing picked asks for objects.
    w->toolbarButton(4)->trigger();
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Please select two or more objects"));
    EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane Solo"));
    EXPECT_EQ(env.desktop.lastMessage().buttons, Buttons::Ok);

    // Boxes 1 and 3 picked, then a tab showing one field only.
    shiftPress(w, 1);
    shiftPress(w, 3);
    addTab(w, QStringLiteral("Contacts"));
    w->TabStrip1->setCurrentIndex(1);
    settle();
    addField(w, QStringLiteral("Phone"));
    const QRect phone = at(w->Text1[1]);
    // Boxes 1 and 3 are not on the "Contacts" tab, so the button asks again and moves nothing.
    w->toolbarButton(4)->trigger();
    EXPECT_EQ(env.desktop.messages.size(), 2u);
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Please select two or more objects"));
    EXPECT_EQ(at(w->Text1[1]), phone);
    // The selection itself outlives the tab change.
    EXPECT_EQ(*w->SelectedFields(), (QList<int>{1, 3}));
}

TEST_F(DesignerTest, TheWidthBoxSizesTheBoxItLastShowed)
{
    DatabaseGenerator* w = open();
    // Typing before any box was shown changes nothing.
    w->txtWidth->setText(QStringLiteral("1000"));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(at(w->Text1[k]).width(), 2895);

    focus(w, 2);
    // Showing box 2 fills the width box with its width.
    EXPECT_EQ(w->txtWidth->text(), QStringLiteral("2895"));
    struct Case {
        const char* typed;
        int width; // of box 2 and label 2 afterwards
    };
    // Only a whole number in range is taken, blanks around it trimmed; text, empty, negative and
    // 40000 leave the last width, 3000. The label follows the box.
    for (const Case& c : {Case{"3000", 3000}, Case{"abc", 3000}, Case{"", 3000}, Case{"-5", 3000},
                          Case{"40000", 3000}, Case{" 1200 ", 1200}}) {
        SCOPED_TRACE(c.typed);
        w->txtWidth->setText(QLatin1String(c.typed));
        EXPECT_EQ(at(w->Text1[2]).width(), c.width);
        EXPECT_EQ(at(w->Label1[2]).width(), c.width);
        // The box's pixel width is its twips at fifteen a pixel.
        EXPECT_EQ(w->Text1[2]->width(), platform::twipsToPixels(c.width));
    }
    EXPECT_EQ(at(w->Text1[1]).width(), 2895);
    EXPECT_TRUE(env.desktop.messages.empty());

    // Showing a box whose label is narrower makes the label as wide as the
    // box, unless the width box already showed that width.
    addTab(w, QStringLiteral("Contacts"));
    w->TabStrip1->setCurrentIndex(1);
    settle();
    addField(w, QStringLiteral("Phone"));
    addField(w, QStringLiteral("Fax"));
    // New labels are 2775 wide, narrower than their 2895 boxes.
    EXPECT_EQ(at(w->Label1[1]).width(), 2775);
    focus(w, 1);
    // Showing box 1 widens its label to 2895.
    EXPECT_EQ(at(w->Label1[1]).width(), 2895);
    focus(w, 2);
    // The width box already showed 2895, so showing box 2 leaves its label at 2775.
    EXPECT_EQ(at(w->Label1[2]).width(), 2775);
}

} // namespace

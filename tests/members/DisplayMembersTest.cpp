/*
 * Exercises the member record window, DisplayMembers, against the test environment's database:
 * each test inserts rows, opens a window the way the explorer does, drives its boxes and buttons
 * with QTest, then reads the stored rows and the desktop's recorded messages back. The
 * DisplayMembersTest fixture supplies three helpers (add a member, open a window, read one column)
 * and SavesThatMeet builds on it to open two windows on one member's row. The tests cover layout
 * in twips, loading and the state lists, what Update stores or refuses, saves from two places that
 * meet, missing or inactive members, and the close buttons.
 */
#include "core/MDIBaseForm.h"
#include "members/DisplayMembers.h"
#include "tests/support/Layout.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <map>

using namespace testing_support;

namespace {

// Fixture over EnvTest whose helpers all go through env, so every test works on the environment's
// own database and main window.
class DisplayMembersTest : public EnvTest {
protected:
    // Returns what env.insert gives back for the new MemberInformation row; every test then uses
    // that value as the row's MemberId, both to open the window and to query the row.
    qint64 addMember(const QVariantMap& values)
    {
        return env.insert(QStringLiteral("MemberInformation"), values);
    }

    // Opens a record window the way the explorer does.
    DisplayMembers* open(qint64 id, const QString& caption = QStringLiteral("Corvane Member Information : A B C"))
    {
        // The result is discarded; the call is made so a main window exists before showChild puts
        // the new window into it.
        env.mainWindow();
        auto* w = new DisplayMembers;
        // MemberId is set directly as well as through setMemberIdentification, which the
        // MemberIdentificationStoresTheKeyAndReloadsNothing test shows loads nothing, so the boxes
        // are filled only by the time showChild and settle have run.
        w->MemberId = id;
        w->setCaption(caption);
        w->setMemberIdentification(QString::number(id));
        w->showChild();
        settle();
        return w;
    }

    // The column name is bracketed and the id formatted straight into the query; with no matching
    // row the result is an invalid QVariant, which the missing-member test checks for id 999.
    QVariant member(qint64 id, const QString& column)
    {
        return env.scalar(QStringLiteral("select [%1] from MemberInformation where MemberId = %2").arg(column).arg(id));
    }
};

TEST_F(DisplayMembersTest, TheTabsStandAtTheirDesignPlacesAndTheListsKeepTheirDesignWidths)
{
    // Only the names are given; the other member columns stay null, so each list tab's single row
    // comes from the four inserts below.
    const qint64 id = addMember({{QStringLiteral("FirstName"), QStringLiteral("Ann")},
                                 {QStringLiteral("LastName"), QStringLiteral("Lee")}});
    // Texts far wider than a column: the columns keep their widths all the same.
    const QString wide = QStringLiteral("A text much wider than any column of the lists could show whole");
    // One row in each list table, so each list shows exactly one item whose texts overflow its
    // columns.
    env.insert(QStringLiteral("MemberInterest"), {{QStringLiteral("MemberId"), id},
                                                  {QStringLiteral("Interest"), wide},
                                                  {QStringLiteral("InterestDescription"), wide}});
    env.insert(QStringLiteral("Contributions"), {{QStringLiteral("MemberId"), id},
                                                 {QStringLiteral("ContributionAmount"), 12.5},
                                                 {QStringLiteral("ContributionNotes"), wide}});
    env.insert(QStringLiteral("EventMemberInfo"), {{QStringLiteral("MemberId"), id},
                                                   {QStringLiteral("EventName"), wide},
                                                   {QStringLiteral("EventComments"), wide}});
    // The attachment row also needs a version and a one-byte blob beside its name.
    env.insert(QStringLiteral("Attachments"), {{QStringLiteral("MemberId"), id},
                                               {QStringLiteral("AttachmentsName"), wide},
                                               {QStringLiteral("AttachmentVersion"), 1},
                                               {QStringLiteral("Attachments"), QByteArray("x")}});
    // The main window where its user put it, in the screen's corner.
    MDIBaseForm* main = env.mainWindow();
    // Puts the main window at the top-left of the screen's available area; the position read back
    // is what the check after opening compares against.
    main->move(main->screen()->availableGeometry().topLeft());
    settle();
    const QPoint placed = main->pos();
    DisplayMembers* w = open(id);
    // twipsSize turns the design size in twips into the pixel size the window must have.
    EXPECT_EQ(w->size(), twipsSize(8715, 7920)) << "the client area";
    // Taller than the main window's workspace at its design size: the main
    // window makes room where it stands, and the window shows whole.
    EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(w->subWindow()->geometry()));
    // The main window may grow to fit the child but must not move from where it was put.
    EXPECT_EQ(main->pos(), placed);
    // Each entry gives an object name and four twip values; the Frame4 entry below adds a sixth
    // item, the name of its parent.
    expectPlaces(w, {{"SSTab1", 60, 120, 8550, 7695}});

    // Index 4 is the fifth tab, in the order the tab-text test lists them.
    w->SSTab1->setCurrentIndex(4); // "Attachements"
    settle();
    expectPlaces(w, {
                        {"Frame4", 120, 1020, 7995, 6375, "SSTab1"},
                        {"lstAttachement", 120, 240, 7710, 5475},
                        {"Check1", 1395, 5940, 2595, 255},
                        {"butAddAttachement", 3885, 5880, 1695, 375},
                        {"butCLoseAttachment", 5745, 5880, 1575, 375},
                    });

    // Each column of the list tabs is 1440 twips wide, the list's default
    // width where no width is given; none stretches to the list's end.
    const struct {
        // Pairs each list with the column count it must have; lstEvent has six, the widest.
        QTreeWidget* list;
        int columns;
    } lists[] = {{w->lstAttachement, 3}, {w->lstInterest, 2}, {w->lstContributions, 3}, {w->lstEvent, 6}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list->objectName().toStdString());
        // Asserts stop this list's checks early if its one inserted row did not load, before the
        // widths are compared.
        ASSERT_EQ(l.list->topLevelItemCount(), 1);
        ASSERT_EQ(l.list->columnCount(), l.columns);
        EXPECT_FALSE(l.list->header()->stretchLastSection());
        // twipsSize(1440, 0) converts 1440 twips to pixels; only the width is used, the zero
        // height is ignored.
        for (int c = 0; c < l.columns; ++c) EXPECT_EQ(l.list->columnWidth(c), twipsSize(1440, 0).width()) << c;
    }
    // Every caption shows whole, the list tabs' entry areas' too.
    const std::map<QString, QPushButton*> entryButtons = {{QStringLiteral("Event"), w->butAssignEvent},
                                                          {QStringLiteral("Contributions"), w->butAddContributions},
                                                          {QStringLiteral("Interest"), w->butAddInterest}};
    // Visits every tab in turn, so the last tab is current when the loop ends.
    for (int tab = 0; tab < w->SSTab1->count(); ++tab) {
        SCOPED_TRACE(w->SSTab1->tabText(tab).toStdString());
        w->SSTab1->setCurrentIndex(tab);
        settle();
        expectCaptionsWhole(w->SSTab1->currentWidget());
        // The if with an initializer keeps the lookup local; the Notes, Employer and other
        // unmapped tabs skip the click and the second check.
        if (const auto entry = entryButtons.find(w->SSTab1->tabText(tab)); entry != entryButtons.end()) {
            QTest::mouseClick(entry->second, Qt::LeftButton);
            settle();
            expectCaptionsWhole(w->SSTab1->currentWidget());
        }
    }
}

TEST_F(DisplayMembersTest, ShowsTheMemberAndSelectsTheStateWithItsTrailingBlank)
{
    // Only some columns are set, so AddressTwo stays null and the load must turn it into an empty
    // box.
    const qint64 id = addMember({{"FirstName", "Ann"}, {"MiddleName", "B."}, {"LastName", "O'Hara"},
                                 {"AddressOne", "1 Main St"}, {"City", "Tucson"}, {"State", "Arizona "},
                                 {"Zip", "85701"}, {"HomePhone", "555-1"}, {"EMailAddress", "ann@example.org"}});
    DisplayMembers* w = open(id);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Member Information : A B C"));
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("Ann"));
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("O'Hara"));
    EXPECT_EQ(w->txtCity->text(), QStringLiteral("Tucson"));
    EXPECT_EQ(w->txtAddressTwo->text(), QString()); // a null leaves the box empty
    // The stored state ends in a blank and matches that list entry exactly, blank included.
    EXPECT_EQ(w->LstState->currentText(), QStringLiteral("Arizona "));
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    // The tab captions are compared exactly as the window spells them, Attachements included.
    const QStringList tabs = {"Member Information", "Employer", "Event", "Contributions", "Attachements", "Interest", "Notes"};
    ASSERT_EQ(w->SSTab1->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(w->SSTab1->tabText(i), tabs[i]);
}

TEST_F(DisplayMembersTest, TheStateListsHoldFiftyEntriesFourEndingInABlank)
{
    // States() is static, so it is checked before any window exists, then again through two
    // windows' combo boxes.
    const QStringList& states = DisplayMembers::States();
    ASSERT_EQ(states.size(), 50);
    QStringList blanks;
    for (const QString& s : states)
        if (s.endsWith(QLatin1Char(' '))) blanks << s;
    // Exactly these four entries end in a blank; every other entry has no trailing space.
    EXPECT_EQ(blanks, QStringList({"Arizona ", "California ", "Colorado ", "Virginia "}));
    DisplayMembers* w = open(addMember({{"LastName", "X"}}));
    EXPECT_EQ(w->LstState->count(), 50);
    EXPECT_EQ(w->LstEmployerState->count(), 50);
    // The member has no State, so no entry is chosen and the index is -1.
    EXPECT_EQ(w->LstState->currentIndex(), -1);
}

TEST_F(DisplayMembersTest, AStoredStateIsShownAndKeptEvenWhenNoEntryMatchesIt)
{
    const struct {
        const char* stored;
        const char* shown; // the chosen entry's text
        bool anEntry;      // one of the fifty
    } cases[] = {
        {"Arizona", "Arizona ", true}, // the entry's trailing blank does not count
        {"Ohio  ", "Ohio", true},
        {"IL", "IL", false}, // written by an import
        {"Arizona ", "Arizona ", true},
    };
    // Each case uses a new member and window, and clears the messages so the two save messages
    // below are the only ones counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        env.desktop.messages.clear();
        const qint64 id = addMember({{"FirstName", "Bo"}, {"LastName", "Lee"}, {"State", c.stored}, {"Zip", "1"}});
        // The employer row stores the same state, so both combo boxes are checked against the same
        // case.
        env.insert(QStringLiteral("EmployerInformation"), {{"MemberId", id}, {"Name", "Acme"}, {"State", c.stored}});
        DisplayMembers* w = open(id);
        // Worked case: stored "Ohio  " shows the entry "Ohio", since trailing blanks on either
        // side are ignored, while "IL" matches no entry and is still shown as its own text.
        for (QComboBox* list : {w->LstState, w->LstEmployerState}) {
            EXPECT_EQ(list->currentText(), QString::fromUtf8(c.shown));
            EXPECT_EQ(DisplayMembers::States().contains(list->currentText()), c.anEntry);
        }
        EXPECT_EQ(w->txtZip->text(), QStringLiteral("1"));

        // Another change saved leaves the stored state as it was.
        w->txtCity->setText(QStringLiteral("Joliet"));
        // Each click saves one tab; this one changes the member's city, the next the employer's
        // city, giving two saved messages.
        QTest::mouseClick(w->butEditMember, Qt::LeftButton);
        w->txtEmployerCity->setText(QStringLiteral("Joliet"));
        QTest::mouseClick(w->butEditEmployer, Qt::LeftButton);
        // The stored state comes back unchanged even for "Arizona", shown as the entry "Arizona ",
        // so an untouched state is written back as it was read and not as the entry's text.
        EXPECT_EQ(member(id, QStringLiteral("State")).toString(), QString::fromUtf8(c.stored));
        EXPECT_EQ(env.scalar(QStringLiteral("select State from EmployerInformation where MemberId = %1").arg(id)).toString(),
                  QString::fromUtf8(c.stored));
        EXPECT_EQ(member(id, QStringLiteral("City")).toString(), QStringLiteral("Joliet"));
        EXPECT_EQ(env.desktop.messageTexts(),
                  QStringList({QStringLiteral("Changes have been saved"), QStringLiteral("Changes have been saved")}));

        // Another entry picked is stored as the entry's text.
        w->LstState->setCurrentIndex(DisplayMembers::States().indexOf(QStringLiteral("Texas")));
        QTest::mouseClick(w->butEditMember, Qt::LeftButton);
        EXPECT_EQ(member(id, QStringLiteral("State")).toString(), QStringLiteral("Texas"));
        // Closing each window keeps windows from piling up across the four cases.
        w->closeForm();
    }
}

TEST_F(DisplayMembersTest, UpdateStoresWhatWasTypedAndTheChosenStateExactly)
{
    const qint64 id = addMember({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"State", "Ohio"}});
    DisplayMembers* w = open(id);
    // Quotes, semicolons, dashes and percent signs carry meaning in SQL; the test expects them
    // stored exactly as typed.
    w->txtLastName->setText(QStringLiteral("O'Brien; -- drop"));
    w->txtCity->setText(QStringLiteral("100% 'town' "));
    // The chosen entry keeps its trailing blank when stored.
    w->LstState->setCurrentIndex(DisplayMembers::States().indexOf(QStringLiteral("Virginia ")));
    QTest::mouseClick(w->butEditMember, Qt::LeftButton);

    EXPECT_EQ(member(id, QStringLiteral("LastName")).toString(), QStringLiteral("O'Brien; -- drop"));
    EXPECT_EQ(member(id, QStringLiteral("City")).toString(), QStringLiteral("100% 'town' "));
    EXPECT_EQ(member(id, QStringLiteral("State")).toString(), QStringLiteral("Virginia "));
    // The untouched first name stays as loaded, so an Update only stores the values in the boxes.
    EXPECT_EQ(member(id, QStringLiteral("FirstName")).toString(), QStringLiteral("Ann"));
    // Exactly one message, an information box with the window's title, reports the save.
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.messages[0].text, QStringLiteral("Changes have been saved"));
    EXPECT_EQ(env.desktop.messages[0].title, QStringLiteral("Corvane"));
    EXPECT_EQ(env.desktop.messages[0].icon, platform::Icon::Information);
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("O'Brien; -- drop")); // nothing reloaded
}

TEST_F(DisplayMembersTest, ALastNameUnderNoLetterIsRefusedAndNothingIsWritten)
{
    // Deactivating the letter Q makes a last name under Q refused even though Q is a letter.
    env.exec(QStringLiteral("update NodeInformation set NodeActive = 0 where NodeName = 'Q'"));
    const struct {
        const char* typed;
        // A null stored value marks a refused case; otherwise it is the value expected after
        // leading blanks are removed, e.g. "  Özdemir" stored as "Özdemir".
        const char* stored; // nullptr: refused
    } cases[] = {
        {"'t Hooft", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"Quinn", nullptr}, // only under a letter that is not active
        {"9Lives", nullptr},
        {"  Özdemir", "Özdemir"},
        {"émile", "émile"},
        {" 't Hooft", nullptr},
    };
    const qint64 id = addMember({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"City", "Ames"}});
    DisplayMembers* w = open(id);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        env.desktop.messages.clear();
        // Read again in each case, since an accepted case changes the stored last name for the
        // cases after it.
        const QString before = member(id, QStringLiteral("LastName")).toString();
        w->txtLastName->setText(QString::fromUtf8(c.typed));
        // The city changes too, so a refusal is shown to write no field at all, not just to skip
        // the last name.
        w->txtCity->setText(QString::fromUtf8(c.typed) + QStringLiteral(" City"));
        QTest::mouseClick(w->butEditMember, Qt::LeftButton);
        // Both a refusal and a save must produce exactly one message.
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        if (!c.stored) {
            EXPECT_TRUE(env.desktop.lastMessage().text.contains(QLatin1String("Nothing was saved")))
                << env.desktop.lastMessage().text.toStdString();
            EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Critical);
            EXPECT_EQ(member(id, QStringLiteral("LastName")).toString(), before);
            EXPECT_EQ(member(id, QStringLiteral("City")).toString(), QStringLiteral("Ames"));
        } else {
            EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Changes have been saved"));
            // The box is updated as well to the trimmed value that was stored.
            EXPECT_EQ(member(id, QStringLiteral("LastName")).toString(), QString::fromUtf8(c.stored));
            EXPECT_EQ(w->txtLastName->text(), QString::fromUtf8(c.stored));
            // Puts the city back to its starting value and saves, so the next refused case can
            // expect the stored city to be that value again; its message is cleared at the top of
            // the loop.
            w->txtCity->setText(QStringLiteral("Ames"));
            QTest::mouseClick(w->butEditMember, Qt::LeftButton);
        }
    }
}

TEST_F(DisplayMembersTest, UpdateWithoutChangesRewritesTheSameValues)
{
    // The state ends in a blank and MiddleName is left null.
    const qint64 id = addMember({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"State", "California "}});
    DisplayMembers* w = open(id);
    QTest::mouseClick(w->butEditMember, Qt::LeftButton);
    // An Update with no edits writes the state back with its trailing blank intact.
    EXPECT_EQ(member(id, QStringLiteral("State")).toString(), QStringLiteral("California "));
    EXPECT_EQ(member(id, QStringLiteral("MiddleName")).toString(), QString()); // empty text now, was null
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Changes have been saved"));
}

TEST_F(DisplayMembersTest, TwoWindowsForOneMemberKeepTheirOwnBoxes)
{
    const qint64 id = addMember({{"FirstName", "Ann"}, {"LastName", "Lee"}});
    // Both windows load the same row before either saves.
    DisplayMembers* first = open(id);
    DisplayMembers* second = open(id);
    first->txtFirstName->setText(QStringLiteral("Anna"));
    QTest::mouseClick(first->butEditMember, Qt::LeftButton);
    EXPECT_EQ(member(id, QStringLiteral("FirstName")).toString(), QStringLiteral("Anna"));
    // Saving in the first window does not refresh the second, whose box still shows the value it
    // loaded.
    EXPECT_EQ(second->txtFirstName->text(), QStringLiteral("Ann"));
}

// ---------------------------------------------------------------- saves that meet

// A member's own tab or its employer tab, opened in two windows; the first
// change comes from the other window or from another program.
class SavesThatMeet : public DisplayMembersTest {
protected:
    // One flag picks either the member tab's widgets and table or the employer tab's, so one test
    // body covers both.
    struct Tab {
        bool employer;
        QLineEdit* city(DisplayMembers* w) const { return employer ? w->txtEmployerCity : w->txtCity; }
        QLineEdit* zip(DisplayMembers* w) const { return employer ? w->txtEmployerZip : w->txtZip; }
        QPushButton* update(DisplayMembers* w) const { return employer ? w->butEditEmployer : w->butEditMember; }
        QString table() const
        {
            return employer ? QStringLiteral("EmployerInformation") : QStringLiteral("MemberInformation");
        }
    };

    // arg(column, tab.table()) fills %1 and %2 in one call, then arg(id) fills %3.
    QString stored(const Tab& tab, qint64 id, const QString& column)
    {
        return env.scalar(QStringLiteral("select %1 from %2 where MemberId = %3").arg(column, tab.table()).arg(id))
            .toString();
    }

    // Both the member row and its employer row start with the same city and zip, so either tab can
    // be changed from the same starting values.
    qint64 memberWithCityAndZip()
    {
        const qint64 id = addMember({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"City", "Old Town"}, {"Zip", "10"}});
        env.insert(QStringLiteral("EmployerInformation"),
                   {{"MemberId", id}, {"Name", "Acme"}, {"City", "Old Town"}, {"Zip", "10"}});
        return id;
    }

    // The city set to Springfield by the other window's Update (typed
    // there already) or by another program.
    void otherChangesCity(const Tab& tab, DisplayMembers* other, bool byAnotherProgram, qint64 id)
    {
        // Another program writes Springfield straight into the table; otherwise the other window's
        // Update saves the city that the caller has already typed there.
        if (byAnotherProgram)
            env.exec(QStringLiteral("UPDATE %1 SET City = 'Springfield' WHERE MemberId = %2").arg(tab.table()).arg(id));
        else
            QTest::mouseClick(tab.update(other), Qt::LeftButton);
    }
};

TEST_F(SavesThatMeet, EachSaveKeepsWhatTheOtherChanged)
{
    // Eight cases: member or employer tab, the other change made by a window or by another
    // program, and which save comes first.
    const struct {
        const char* name;
        bool employer;
        bool anotherProgram;
        bool thisWindowFirst;
    } cases[] = {
        {"member, the other window first", false, false, false},
        {"member, this window first", false, false, true},
        {"employer, the other window first", true, false, false},
        {"employer, this window first", true, false, true},
        {"member, another program first", false, true, false},
        {"member, another program last", false, true, true},
        {"employer, another program first", true, true, false},
        {"employer, another program last", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.desktop.messages.clear();
        const Tab tab{c.employer};
        const qint64 id = memberWithCityAndZip();
        // The other window opens first; both load the city and zip before anything changes.
        DisplayMembers* other = open(id);
        DisplayMembers* w = open(id);
        // Each window changes a different field, city in one and zip in the other, so neither save
        // has a field both changed.
        tab.city(other)->setText(QStringLiteral("Springfield"));
        tab.zip(w)->setText(QStringLiteral("99"));
        if (c.thisWindowFirst) {
            QTest::mouseClick(tab.update(w), Qt::LeftButton);
            otherChangesCity(tab, other, c.anotherProgram, id);
        } else {
            otherChangesCity(tab, other, c.anotherProgram, id);
            QTest::mouseClick(tab.update(w), Qt::LeftButton);
            // The window that saved last shows the row as it is now stored.
            EXPECT_EQ(tab.city(w)->text(), QStringLiteral("Springfield"));
        }
        EXPECT_EQ(stored(tab, id, QStringLiteral("City")), QStringLiteral("Springfield"));
        EXPECT_EQ(stored(tab, id, QStringLiteral("Zip")), QStringLiteral("99"));
        // Worked count: with another program only this window's save shows a message, giving one;
        // with two windows each save shows one, giving two.
        EXPECT_EQ(env.desktop.messageTexts(),
                  QStringList(c.anotherProgram ? 1 : 2, QStringLiteral("Changes have been saved")));
        // Both windows are closed and settled before the next case opens new ones.
        other->closeForm();
        w->closeForm();
        settle();
    }
    // memberWithCityAndZip adds one employer row per case, so eight means no save added a second
    // employer row.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EmployerInformation")).toInt(), 8);
}

TEST_F(SavesThatMeet, AFieldBothChangedIsStoredOverOnlyAfterAsking)
{
    // Each answer to the question about the city gives the city and zip then stored and the city
    // left in the asking window.
    const struct {
        platform::Answer answer;
        const char* city; // stored afterwards
        const char* zip;
        const char* shownCity; // in the window that asked
    } answers[] = {
        {platform::Answer::Yes, "Shelbyville", "99", "Shelbyville"},
        {platform::Answer::No, "Springfield", "99", "Springfield"},
        {platform::Answer::Cancel, "Springfield", "10", "Shelbyville"},
    };
    for (bool employer : {false, true}) {
        for (bool anotherProgram : {false, true}) {
            for (const auto& answer : answers) {
                SCOPED_TRACE(QStringLiteral("%1, %2, answer %3")
                                 .arg(employer ? "employer" : "member", anotherProgram ? "another program" : "another window")
                                 .arg(int(answer.answer))
                                 .toStdString());
                const Tab tab{employer};
                const qint64 id = memberWithCityAndZip();
                DisplayMembers* other = open(id);
                DisplayMembers* w = open(id);
                tab.city(other)->setText(QStringLiteral("Springfield"));
                // The other change lands before this window types, so City has been changed in
                // both places.
                otherChangesCity(tab, other, anotherProgram, id);
                // Cleared after the other window's save, so only this window's messages are
                // counted.
                env.desktop.messages.clear();
                tab.city(w)->setText(QStringLiteral("Shelbyville"));
                tab.zip(w)->setText(QStringLiteral("99"));
                // Queues the answer the recorded desktop gives to the next question.
                env.desktop.answers.push_back(answer.answer);
                QTest::mouseClick(tab.update(w), Qt::LeftButton);

                // Expects one question about City giving the stored and the typed values, and none
                // about Zip, which only this window changed.
                expectAskedAbout(env.desktop, {"City", "Springfield", "Shelbyville"}, {"Zip"});
                EXPECT_EQ(stored(tab, id, QStringLiteral("City")), QString::fromUtf8(answer.city));
                EXPECT_EQ(stored(tab, id, QStringLiteral("Zip")), QString::fromUtf8(answer.zip));
                EXPECT_EQ(tab.city(w)->text(), QString::fromUtf8(answer.shownCity));
                // Cancel leaves one message, every other answer two.
                EXPECT_EQ(env.desktop.messages.size(), answer.answer == platform::Answer::Cancel ? 1u : 2u);
                // The queued answer must have been taken by the question.
                EXPECT_EQ(env.desktop.unanswered, 0);
                other->closeForm();
                w->closeForm();
                settle();
            }
        }
    }
}

TEST_F(DisplayMembersTest, AMemberAbove32767OpensAndUpdates)
{
    // Inserted with an explicit key above 32767, the largest signed 16-bit value, to show such a
    // key loads and saves.
    env.exec(QStringLiteral("INSERT INTO MemberInformation (MemberId, FirstName, LastName) values (70000, 'Big', 'Key')"));
    DisplayMembers* w = open(70000);
    // MemberIdentification returns the key as a number.
    EXPECT_EQ(w->MemberIdentification(), 70000);
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("Big"));
    w->txtFirstName->setText(QStringLiteral("Bigger"));
    QTest::mouseClick(w->butEditMember, Qt::LeftButton);
    EXPECT_EQ(member(70000, QStringLiteral("FirstName")).toString(), QStringLiteral("Bigger"));
}

TEST_F(DisplayMembersTest, MemberIdentificationStoresTheKeyAndReloadsNothing)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    DisplayMembers* w = open(id);
    // The text "12" is parsed and becomes both MemberId and MemberIdentification, while the boxes
    // keep the row loaded under the old key.
    w->setMemberIdentification(QStringLiteral("12"));
    EXPECT_EQ(w->MemberId, 12);
    EXPECT_EQ(w->MemberIdentification(), 12);
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("Ann"));
}

TEST_F(DisplayMembersTest, AMissingOrInactiveMemberLoadsEmptyAndUpdateSavesNothing)
{
    const qint64 inactive = addMember({{"FirstName", "Gone"}, {"Active", false}});
    // An inactive member and a key with no row, 999, are handled the same way.
    for (qint64 id : {inactive, qint64(999)}) {
        SCOPED_TRACE(id);
        env.desktop.messages.clear();
        DisplayMembers* w = open(id);
        EXPECT_EQ(w->txtFirstName->text(), QString());
        // Loading a missing or inactive member fills empty boxes and shows no message.
        EXPECT_TRUE(env.desktop.messages.empty()); // loading reports nothing
        w->txtFirstName->setText(QStringLiteral("New"));
        QTest::mouseClick(w->butEditMember, Qt::LeftButton);
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        // The Update is refused with this one message instead of writing.
        EXPECT_EQ(env.desktop.messages[0].text,
                  QStringLiteral("This member was not found in the database, so nothing was saved."));
    }
    // The inactive row keeps its name and no row appears for 999.
    EXPECT_EQ(member(inactive, QStringLiteral("FirstName")).toString(), QStringLiteral("Gone"));
    EXPECT_FALSE(member(999, QStringLiteral("FirstName")).isValid());
}

TEST_F(DisplayMembersTest, EmployerUpdateForAMemberThatIsGoneStoresNothing)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    DisplayMembers* w = open(id);
    // The member's row is removed after the window loaded it, so the window still holds its key.
    env.exec(QStringLiteral("delete * from memberinformation where MemberId = %1").arg(id));
    w->txtEmployerName->setText(QStringLiteral("Globex"));
    QTest::mouseClick(w->butEditEmployer, Qt::LeftButton);
    // No employer row is added for the removed member.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EmployerInformation")).toInt(), 0);
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.messages[0].text, QStringLiteral("This member was not found in the database, so nothing was saved."));
    // No lock is left behind: another connection writes at once.
    EXPECT_EQ(env.exec(QStringLiteral("INSERT INTO EmployerInformation (MemberId, Name) values (1, 'x')")), 1);
}

TEST_F(DisplayMembersTest, EmployerShowsAndUpdatesItsRow)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    // Only some employer columns are set; the rest stay null.
    env.insert(QStringLiteral("EmployerInformation"),
               {{"MemberId", id}, {"Name", "Acme"}, {"State", "Colorado "}, {"EmailAddress", "hr@acme.test"},
                {"WebAddress", "acme.test"}});
    DisplayMembers* w = open(id);
    EXPECT_EQ(w->txtEmployerName->text(), QStringLiteral("Acme"));
    EXPECT_EQ(w->txtEmail->text(), QStringLiteral("hr@acme.test"));
    EXPECT_EQ(w->LstEmployerState->currentText(), QStringLiteral("Colorado "));
    // Quotes in the employer name must be stored exactly as typed.
    w->txtEmployerName->setText(QStringLiteral("Acme's \"Best\""));
    w->txtEmployerExtension->setText(QStringLiteral("42"));
    QTest::mouseClick(w->butEditEmployer, Qt::LeftButton);
    EXPECT_EQ(env.scalar(QStringLiteral("select Name from EmployerInformation where MemberId = %1").arg(id)).toString(),
              QStringLiteral("Acme's \"Best\""));
    EXPECT_EQ(env.scalar(QStringLiteral("select Extension from EmployerInformation where MemberId = %1").arg(id)).toString(),
              QStringLiteral("42"));
    // A single employer row means the Update changed the existing row rather than adding one.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EmployerInformation")).toInt(), 1);
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Changes have been saved"));
}

TEST_F(DisplayMembersTest, EmployerUpdateForAMemberWithoutAnEmployerStoresTheRow)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    DisplayMembers* w = open(id);
    // With no employer row the employer boxes load empty.
    EXPECT_EQ(w->txtEmployerName->text(), QString());
    w->txtEmployerName->setText(QStringLiteral("Globex"));
    w->LstEmployerState->setCurrentIndex(DisplayMembers::States().indexOf(QStringLiteral("Arizona ")));
    w->txtWebAddress->setText(QStringLiteral("globex.test"));
    QTest::mouseClick(w->butEditEmployer, Qt::LeftButton);
    EXPECT_EQ(env.scalar(QStringLiteral("select Name from EmployerInformation where MemberId = %1").arg(id)).toString(),
              QStringLiteral("Globex"));
    EXPECT_EQ(env.scalar(QStringLiteral("select State from EmployerInformation where MemberId = %1").arg(id)).toString(),
              QStringLiteral("Arizona "));
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Changes have been saved"));
    // A second Update changes that row rather than adding another.
    QTest::mouseClick(w->butEditEmployer, Qt::LeftButton);
    // The second Update changes the row stored by the first, so the member still has exactly one
    // employer row.
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from EmployerInformation where MemberId = %1").arg(id)).toInt(), 1);
}

TEST_F(DisplayMembersTest, EveryCloseButtonClosesTheWholeWindow)
{
    const qint64 id = addMember({{"FirstName", "Ann"}});
    // One close button for each tab, each named exactly as in the window, odd capitals included.
    for (const char* name : {"butCloseMember", "butEmployerClose", "butCloseEvent", "butCloseContributions",
                             "butCLoseAttachment", "butCloseInterest", "butClosePhone"}) {
        SCOPED_TRACE(name);
        // QPointer turns null once the window is deleted, which is how the test sees the whole
        // window closed.
        QPointer<DisplayMembers> w = open(id);
        auto* close = find<QPushButton>(w, QString::fromLatin1(name));
        ASSERT_NE(close, nullptr);
        // Shows the tab holding the button, since the button is only visible on its own tab and a
        // hidden button would fail the check below.
        for (int i = 0; i < w->SSTab1->count(); ++i)
            if (w->SSTab1->widget(i)->isAncestorOf(close)) w->SSTab1->setCurrentIndex(i);
        ASSERT_TRUE(close->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        settle();
        EXPECT_TRUE(w.isNull());
    }
    // No close button asks or reports anything across all seven windows.
    EXPECT_TRUE(env.desktop.messages.empty());
}

} // namespace

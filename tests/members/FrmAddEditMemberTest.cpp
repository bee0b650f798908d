/*
 * Drives the add-member window the way a user would and checks both what it shows and what a save
 * writes to the database. The fixture opens the window through the main window's menu action and
 * keeps it in a guarded pointer. It types into boxes, clicks buttons with a settle after each
 * click, and reads stored rows back through its own connection to the database file. The tests
 * cover the layout in twips, the member, employer and interest rows a save writes, refusals that
 * keep the window open, a failed write that stores nothing, and the separate interest window. A
 * null `window` after an action means the form was destroyed, which is how the tests tell that a
 * save or close closed it.
 */
#include "core/MDIBaseForm.h"
#include "members/FrmAddEditMember.h"
#include "platform/Platform.h"
#include "tests/support/Layout.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace testing_support;

namespace {

// Each test gets a fresh environment from EnvTest, and `window` tracks the form that open()
// created.
class NewMember : public EnvTest {
protected:
    // Opens the window as File > "New Member" does.
    FrmAddEditMember* open()
    {
        // If the action is not found, this returns null so the caller's ASSERT fails instead of
        // the test crashing on trigger().
        MDIBaseForm* main = env.mainWindow();
        auto* entry = find<QAction>(main, QStringLiteral("MnuNewClient"));
        if (!entry) return nullptr;
        entry->trigger();
        settle();
        // The form is taken as the active MDI subwindow's widget, so settle() must first let the
        // trigger finish opening it. qobject_cast gives null if some other kind of window is
        // active.
        auto* w = qobject_cast<FrmAddEditMember*>(main->mdiArea()->activeSubWindow()->widget());
        // Keeping the form in a QPointer lets later checks see whether the form has been
        // destroyed, because the pointer turns null when it is.
        window = w;
        return w;
    }

    // Types into the box; letters that have no key of their own are entered
    // as an input method would.
    void type(QLineEdit* box, const QString& text)
    {
        // Characters below 0x80 go through real key events. Others, such as the accented capital E
        // used in the last-name test, go straight in with insert().
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClicks(box, QString(c));
            else
                box->insert(QString(c));
        }
    }

    void click(QPushButton* b)
    {
        // A hidden button would swallow the click without doing anything. This ASSERT leaves only
        // this helper, so the calling test keeps running but is marked failed.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString() << " is hidden";
        QTest::mouseClick(b, Qt::LeftButton);
        // Settling after each click lets queued work finish, such as closing the form or posting a
        // message, before the test checks the result.
        settle();
    }

    void addInterest(FrmAddEditMember* w, const QString& interest, const QString& description)
    {
        // Index 2 is the Interest tab. The first click switches the tab into entry mode, and the
        // second click adds the typed interest to the list.
        w->SSTab1->setCurrentIndex(2);
        click(w->cmdAddInterest);
        type(w->txtInterest, interest);
        w->txtInterestDescription->setPlainText(description);
        click(w->cmdAddInterest);
    }

    // Command1 is the save button. Command2 is the close button used in CloseStoresNothing.
    void save(FrmAddEditMember* w) { click(w->Command1); }

    // The table argument can carry a where clause, for example "MemberInformation where HomePhone
    // = '555-3'", because it is pasted into the query as it stands.
    qint64 count(const QString& table) { return env.scalar(QStringLiteral("select count(*) from ") + table).toLongLong(); }

    // The stored row of a table as texts, in the order of `columns`.
    QStringList row(const QString& table, const QString& columns, const QString& where = QStringLiteral("1=1"))
    {
        // Reads go through a separate connection on the database file, so they see only what the
        // form actually stored.
        db::Connection c;
        c.open(env.databasePath());
        db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select %1 from %2 where %3").arg(columns, table, where)));
        QStringList values;
        // Only the first matching row is read, and no match gives an empty list. Null columns
        // become "<null>" so they can be told apart from empty text.
        if (!rs.eof())
            for (int i = 0; i < rs.fieldCount(); ++i) values << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toString());
        return values;
    }

    bool inEntryMode(FrmAddEditMember* w)
    {
        // Entry mode is recognised by all of these together: both boxes shown, the list hidden,
        // Cancel shown, and the add button renamed "Save" and moved from 4635 to 3825 twips.
        return w->txtInterest->isVisible() && w->txtInterestDescription->isVisible() && !w->lstInterest->isVisible()
               && w->CMdInterestCancel->isVisible() && w->cmdAddInterest->text() == QLatin1String("Save")
               && w->cmdAddInterest->x() == platform::twipsToPixels(3825);
    }

    QPointer<FrmAddEditMember> window;
};

TEST_F(NewMember, OpensEmptyOnItsFirstTabWithBothStateListsUnchosen)
{
    FrmAddEditMember* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Add/Edit Member Infromation"));
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    const QStringList tabs = {"Member Information", "Employer Information", "Interest"};
    ASSERT_EQ(w->SSTab1->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(w->SSTab1->tabText(i), tabs[i]);
    for (QComboBox* states : {w->LstState, w->LstEmployerState}) {
        // Each state list holds 50 entries, and a currentIndex of -1 means none is chosen.
        EXPECT_EQ(states->count(), 50);
        EXPECT_EQ(states->currentIndex(), -1);
    }
    // findChildren searches every descendant, so this also covers the boxes on the tabs that are
    // not showing.
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(w->lstInterest->topLevelItemCount(), 0);
    // In list mode the add button sits at 4635 twips. Entry mode moves it to 3825, which
    // inEntryMode checks.
    EXPECT_EQ(w->cmdAddInterest->x(), platform::twipsToPixels(4635));
    EXPECT_TRUE(w->txtInterestDescription->isHidden());
}

TEST_F(NewMember, EveryControlStandsAtItsPlaceWithItsCaptionWhole)
{
    FrmAddEditMember* w = open();
    ASSERT_TRUE(w);
    // twipsSize turns the design's twips into pixels, so the check does not depend on the screen.
    EXPECT_EQ(w->size(), twipsSize(10725, 6615)) << "the client area";
    expectPlaces(w, {
                        {"SSTab1", 120, 120, 10515, 5955},
                        {"Command1", 3675, 6180, 1515, 375},
                        {"Command2", 5655, 6180, 1395, 375},
                    });
    // The boxes of the two data tabs within their frames; each caption
    // stands 240 twips above its box.
    const struct {
        const char* box;
        double left, top, width;
    } fields[] = {
        {"txtMemberFirstName", 300, 660, 2775},     {"txtMemberMiddleName", 3240, 660, 2835},
        {"txtMemberLastName", 6240, 660, 2895},     {"txtMemberAddressOne", 300, 1260, 8835},
        {"txtMemberAddressTwo", 300, 1860, 8835},   {"txtCity", 300, 2460, 2835},
        {"LstState", 3300, 2460, 2835},             {"txtMemberZip", 6300, 2460, 2835},
        {"txtMemberHomePhone", 300, 3120, 2835},    {"txtMemberCellPhone", 3300, 3120, 2835},
        {"txtMemberWorkExtension", 6300, 3120, 2835}, {"txtMemberEmail", 300, 3720, 8835},
        {"txtEmployerName", 300, 660, 8775},        {"txtEmployerAddressOne", 300, 1260, 8835},
        {"txtEmployerAddressTwo", 300, 1860, 8835}, {"txtEmployerCity", 300, 2460, 2835},
        {"LstEmployerState", 3300, 2460, 2835},     {"txtEmployerZip", 6360, 2460, 2835},
        {"txtEmployerMainPhone", 300, 3120, 2835},  {"txtEmployerExtension", 3300, 3120, 2895},
        {"txtEmployerCellPhone", 6360, 3120, 2835}, {"txtEmployerEmail", 300, 3720, 8835},
    };
    // Each data tab is made current and settled before its captions are measured, so that its
    // widgets are laid out.
    for (int tab = 0; tab < 2; ++tab) {
        w->SSTab1->setCurrentIndex(tab);
        settle();
        expectCaptionsWhole(w->SSTab1->currentWidget());
    }
    for (const auto& f : fields) {
        // State lists are expected 255 twips high and text boxes 315 twips high.
        const bool stateList = QByteArray(f.box).startsWith("Lst");
        // Each caption's name is the box name plus "Label". A width and height of 0 check only the
        // caption's position; for example txtCity's caption must sit at 300, 2220.
        const QByteArray caption = QByteArray(f.box) + "Label";
        expectPlaces(w, {{f.box, f.left, f.top, f.width, stateList ? 255.0 : 315.0},
                         {caption.constData(), f.left, f.top - 240, 0, 0}});
    }

    // The Interest tab in list mode, then in entry mode.
    w->SSTab1->setCurrentIndex(2);
    settle();
    expectPlaces(w, {
                        {"lstInterest", 120, 300, 9855, 4335},
                        {"cmdAddInterest", 4635, 4680, 1455, 375},
                    });
    expectCaptionsWhole(w->SSTab1->currentWidget());
    // In entry mode the add button moves from 4635 to 3825, and Cancel takes the place at 5445, to
    // its right.
    click(w->cmdAddInterest);
    expectPlaces(w, {
                        {"lblInterest", 180, 300, 0, 0},
                        {"txtInterest", 1860, 300, 8115, 375},
                        {"lblInterestDescription", 120, 720, 0, 0},
                        {"txtInterestDescription", 1860, 720, 8115, 3855},
                        {"cmdAddInterest", 3825, 4680, 1455, 375},
                        {"CMdInterestCancel", 5445, 4680, 1455, 375},
                    });
    expectCaptionsWhole(w->SSTab1->currentWidget());
}

TEST_F(NewMember, OnlyNamesTypedStoresEmptyTextsAndAnEmptyEmployerRow)
{
    FrmAddEditMember* w = open();
    type(w->txtMemberFirstName, QStringLiteral("Ann"));
    type(w->txtMemberLastName, QStringLiteral("Lee"));
    save(w);

    // No message box may appear on a plain save.
    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_FALSE(window) << "a saved window closes";
    ASSERT_EQ(count(QStringLiteral("MemberInformation")), 1);
    // The member's id is read so the employer row can be checked to point at it.
    const QString id = env.scalar(QStringLiteral("select MemberId from MemberInformation")).toString();
    // Boxes left blank are stored as empty text, not null, and the member is stored as active.
    EXPECT_EQ(row(QStringLiteral("MemberInformation"),
                  QStringLiteral("FirstName, MiddleName, LastName, AddressOne, AddressTwo, City, State, Zip, HomePhone, "
                                 "CellPhone, EMailAddress, Active")),
              (QStringList{"Ann", "", "Lee", "", "", "", "", "", "", "", "", "true"}));
    // An employer row is written even when no employer field was typed. Only WebAddress is left
    // null.
    EXPECT_EQ(row(QStringLiteral("EmployerInformation"),
                  QStringLiteral("MemberId, Name, AddressOne, AddressTwo, City, State, Zip, PhoneNumber, Extension, "
                                 "EmailAddress, WebAddress")),
              (QStringList{id, "", "", "", "", "", "", "", "", "", "<null>"}));
    // SQLite's typeof confirms that the employer row's MemberId is stored as an integer rather
    // than as text.
    EXPECT_EQ(env.scalar(QStringLiteral("select typeof(MemberId) from EmployerInformation")), QVariant("integer"));
    EXPECT_EQ(count(QStringLiteral("MemberInterest")), 0);
}

TEST_F(NewMember, EveryFieldIsStoredAsTypedWithTheStatesTrailingBlank)
{
    FrmAddEditMember* w = open();
    type(w->txtMemberFirstName, QStringLiteral("Ann"));
    type(w->txtMemberMiddleName, QStringLiteral("B."));
    type(w->txtMemberLastName, QStringLiteral("O'Hara"));
    // Trailing blanks, apostrophes and the percent sign must survive the save unchanged, so
    // quoting does not alter the values.
    type(w->txtMemberAddressOne, QStringLiteral("1 Main St  "));
    type(w->txtMemberAddressTwo, QStringLiteral("Apt '2'"));
    type(w->txtCity, QStringLiteral("Tucson"));
    // The state entries end with a blank, as in "Arizona ", and that text is stored exactly as
    // listed.
    w->LstState->setCurrentIndex(w->LstState->findText(QStringLiteral("Arizona ")));
    type(w->txtMemberZip, QStringLiteral("85701"));
    type(w->txtMemberHomePhone, QStringLiteral("555-1"));
    type(w->txtMemberCellPhone, QStringLiteral("555-2"));
    type(w->txtMemberWorkExtension, QStringLiteral("555-3"));
    type(w->txtMemberEmail, QStringLiteral("ann@example.org"));
    type(w->txtEmployerName, QStringLiteral("Acme 100%"));
    type(w->txtEmployerAddressOne, QStringLiteral("2 Side St"));
    type(w->txtEmployerAddressTwo, QStringLiteral("Floor 3"));
    type(w->txtEmployerCity, QStringLiteral("Richmond"));
    w->LstEmployerState->setCurrentIndex(w->LstEmployerState->findText(QStringLiteral("Virginia ")));
    type(w->txtEmployerZip, QStringLiteral("23219"));
    type(w->txtEmployerMainPhone, QStringLiteral("555-4"));
    type(w->txtEmployerExtension, QStringLiteral("12"));
    type(w->txtEmployerCellPhone, QStringLiteral("555-5"));
    type(w->txtEmployerEmail, QStringLiteral("hr@acme.example"));
    save(w);

    EXPECT_TRUE(env.desktop.messages.empty());
    EXPECT_EQ(row(QStringLiteral("MemberInformation"),
                  QStringLiteral("FirstName, MiddleName, LastName, AddressOne, AddressTwo, City, State, Zip, HomePhone, "
                                 "CellPhone, EMailAddress")),
              (QStringList{"Ann", "B.", "O'Hara", "1 Main St  ", "Apt '2'", "Tucson", "Arizona ", "85701", "555-1",
                           "555-2", "ann@example.org"}));
    EXPECT_EQ(row(QStringLiteral("EmployerInformation"),
                  QStringLiteral("Name, AddressOne, AddressTwo, City, State, Zip, PhoneNumber, Extension, EmailAddress")),
              (QStringList{"Acme 100%", "2 Side St", "Floor 3", "Richmond", "Virginia ", "23219", "555-4", "12",
                           "hr@acme.example"}));
    // The work phone and the employer's cell phone have no column.
    EXPECT_EQ(count(QStringLiteral("MemberInformation where HomePhone = '555-3' or CellPhone = '555-3'")), 0);
    // The employer cell number 555-5 must not land in PhoneNumber either.
    EXPECT_EQ(count(QStringLiteral("EmployerInformation where PhoneNumber = '555-5'")), 0);
}

TEST_F(NewMember, ListedInterestsAreStoredInOrderAndTypingNotAddedIsNot)
{
    FrmAddEditMember* w = open();
    addInterest(w, QStringLiteral("Chess"), QStringLiteral("Thursday's club"));
    addInterest(w, QStringLiteral("Gardening"), QString());
    // The newline in the description must survive as part of the stored text.
    addInterest(w, QStringLiteral("Rowing"), QStringLiteral("two lines\nof it"));

    // Refused without an interest; Cancel drops what was typed.
    click(w->cmdAddInterest);
    // A click with both boxes empty only opens entry mode. The description typed next still leaves
    // the interest box empty, so the save is refused.
    EXPECT_TRUE(inEntryMode(w));
    QTest::keyClicks(w->txtInterestDescription, QStringLiteral("no interest"));
    click(w->cmdAddInterest);
    // Exactly one critical message is shown, and the form stays in entry mode with what was typed.
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(env.desktop.lastMessage().text, QStringLiteral("Invalid Interest"));
    EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane"));
    EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Critical);
    EXPECT_TRUE(inEntryMode(w));
    type(w->txtInterest, QStringLiteral("Cancelled"));
    // Cancel discards the typed text and returns the tab to list mode, with the button back at
    // 4635 twips.
    click(w->CMdInterestCancel);
    EXPECT_FALSE(inEntryMode(w));
    EXPECT_EQ(w->cmdAddInterest->text(), QStringLiteral("Add Interest"));
    EXPECT_EQ(w->cmdAddInterest->x(), platform::twipsToPixels(4635));

    // Typed into the boxes but never added.
    click(w->cmdAddInterest);
    EXPECT_TRUE(w->txtInterest->text().isEmpty()) << "entry mode opens with empty boxes";
    // This text is still in the box at save time but is never added to the list, so it must not be
    // stored.
    type(w->txtInterest, QStringLiteral("Never added"));

    type(w->txtMemberFirstName, QStringLiteral("Ann"));
    type(w->txtMemberLastName, QStringLiteral("Lee"));
    save(w);

    const qint64 id = env.scalar(QStringLiteral("select MemberId from MemberInformation")).toLongLong();
    db::Connection c;
    c.open(env.databasePath());
    // Ordering by MemberInterestId checks that the interests were inserted in the order they were
    // listed.
    db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from MemberInterest order by MemberInterestId")));
    QStringList stored;
    for (; !rs.eof(); rs.moveNext()) {
        EXPECT_EQ(rs.value(QStringLiteral("MemberId")).toLongLong(), id);
        // Interest and description are joined with '|', so an interest without a description reads
        // as "Gardening|".
        stored << rs.text(QStringLiteral("Interest")) + QLatin1Char('|') + rs.text(QStringLiteral("InterestDescription"));
    }
    EXPECT_EQ(stored, (QStringList{"Chess|Thursday's club", "Gardening|", "Rowing|two lines\nof it"}));
}

TEST_F(NewMember, SaveWithoutBothNamesDoesNothing)
{
    const struct {
        const char* first;
        const char* last;
    } cases[] = {{"", "Lee"}, {"Ann", ""}, {"", ""}};
    for (const auto& c : cases) {
        FrmAddEditMember* w = open();
        type(w->txtMemberFirstName, QString::fromLatin1(c.first));
        type(w->txtMemberLastName, QString::fromLatin1(c.last));
        // An employer name is typed so that a stray employer row would show up in the final count.
        type(w->txtEmployerName, QStringLiteral("Acme"));
        save(w);
        // The window is still open and no message was shown, so the save was ignored without a
        // word.
        EXPECT_TRUE(window) << c.first << "/" << c.last;
        EXPECT_TRUE(env.desktop.messages.empty());
        // Closing and settling makes the next open() find its own new form active.
        w->closeForm();
        settle();
    }
    EXPECT_EQ(count(QStringLiteral("MemberInformation")), 0);
    EXPECT_EQ(count(QStringLiteral("EmployerInformation")), 0);
}

TEST_F(NewMember, ALastNameMustFallUnderAnActiveLetter)
{
    // Deactivating the letter Q makes any last name filed under Q be refused.
    env.exec(QStringLiteral("UPDATE NodeInformation SET NodeActive = 0 WHERE NodeName = 'Q'"));
    const struct {
        const char* typed;
        const char* stored; // nullptr: refused
    } cases[] = {
        {"lee", "lee"},
        {"   Lee", "Lee"},
        {"\xc3\x89mile", "\xc3\x89mile"}, // Émile, under E
        {"\xc3\xa9mile", "\xc3\xa9mile"}, // émile
        {"Quinn", nullptr},               // Q is not active
        {"   ", nullptr},
        {"1st", nullptr},
        {"-Lee", nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts with empty tables and no messages, because all cases share one
        // environment.
        env.exec(QStringLiteral("DELETE FROM MemberInformation"));
        env.exec(QStringLiteral("DELETE FROM EmployerInformation"));
        env.desktop.messages.clear();
        FrmAddEditMember* w = open();
        type(w->txtMemberFirstName, QStringLiteral("Ann"));
        type(w->txtMemberLastName, QString::fromUtf8(c.typed));
        save(w);
        // Accepted cases show that leading blanks are trimmed before storing, that lowercase is
        // accepted, and that accented letters fall under their plain letter.
        if (c.stored) {
            EXPECT_TRUE(env.desktop.messages.empty()) << c.typed;
            EXPECT_EQ(env.scalar(QStringLiteral("select LastName from MemberInformation")).toString(),
                      QString::fromUtf8(c.stored));
            EXPECT_FALSE(window);
        } else {
            ASSERT_EQ(env.desktop.messages.size(), 1u) << c.typed;
            // A refused last name gets a critical message ending in "Nothing was saved.", and no
            // member or employer row is written.
            EXPECT_TRUE(env.desktop.lastMessage().text.endsWith(QStringLiteral("Nothing was saved."))) << c.typed;
            EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Critical);
            EXPECT_EQ(count(QStringLiteral("MemberInformation")), 0) << c.typed;
            EXPECT_EQ(count(QStringLiteral("EmployerInformation")), 0) << c.typed;
            ASSERT_TRUE(window);
            // The box keeps exactly what was typed, leading blanks included, so the user can
            // correct it.
            EXPECT_EQ(w->txtMemberLastName->text(), QString::fromUtf8(c.typed));
            w->closeForm();
            settle();
        }
    }
}

TEST_F(NewMember, TheRowsGoToTheMemberJustWrittenEvenWhenATwinExists)
{
    // An earlier member with the very same values.
    const qint64 twin = env.insert(QStringLiteral("MemberInformation"),
                                   {{"FirstName", "Ann"}, {"MiddleName", ""}, {"LastName", "Lee"}, {"AddressOne", ""},
                                    {"AddressTwo", ""}, {"City", ""}, {"State", ""}, {"Zip", ""}, {"HomePhone", ""},
                                    {"CellPhone", ""}, {"EMailAddress", ""}});
    FrmAddEditMember* w = open();
    type(w->txtMemberFirstName, QStringLiteral("Ann"));
    type(w->txtMemberLastName, QStringLiteral("Lee"));
    addInterest(w, QStringLiteral("Chess"), QString());
    save(w);

    // The twin was inserted first, so the highest MemberId belongs to the member this save just
    // wrote.
    const qint64 newest = env.scalar(QStringLiteral("select max(MemberId) from MemberInformation")).toLongLong();
    ASSERT_GT(newest, twin);
    // Both the employer row and the interest row must carry the newest id. A lookup by the typed
    // values would match the twin as well.
    EXPECT_EQ(env.scalar(QStringLiteral("select MemberId from EmployerInformation")).toLongLong(), newest);
    EXPECT_EQ(env.scalar(QStringLiteral("select MemberId from MemberInterest")).toLongLong(), newest);
}

TEST_F(NewMember, AFailedSaveStoresNothingAndKeepsEverythingTyped)
{
    // The third interest cannot be written.
    env.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON MemberInterest WHEN NEW.Interest = 'Rowing' "
                            "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    FrmAddEditMember* w = open();
    type(w->txtMemberFirstName, QStringLiteral("Ann"));
    type(w->txtMemberLastName, QStringLiteral("Lee"));
    type(w->txtEmployerName, QStringLiteral("Acme"));
    addInterest(w, QStringLiteral("Chess"), QString());
    addInterest(w, QStringLiteral("Rowing"), QString());
    save(w);

    ASSERT_EQ(env.desktop.messages.size(), 1u);
    // The message starts with a fixed sentence and carries the database's error text.
    EXPECT_TRUE(env.desktop.lastMessage().text.startsWith(QStringLiteral("The new member could not be saved.")));
    EXPECT_TRUE(env.desktop.lastMessage().text.contains(QStringLiteral("the disk is full")));
    // All three tables are empty: the member and employer rows written before the failing interest
    // do not remain.
    EXPECT_EQ(count(QStringLiteral("MemberInformation")), 0);
    EXPECT_EQ(count(QStringLiteral("EmployerInformation")), 0);
    EXPECT_EQ(count(QStringLiteral("MemberInterest")), 0);
    ASSERT_TRUE(window);
    EXPECT_EQ(w->txtMemberFirstName->text(), QStringLiteral("Ann"));
    EXPECT_EQ(w->txtEmployerName->text(), QStringLiteral("Acme"));
    // The two listed interests are kept, so saving again needs no retyping.
    EXPECT_EQ(w->lstInterest->topLevelItemCount(), 2);

    // Once the cause is gone, the same window saves everything.
    env.exec(QStringLiteral("DROP TRIGGER refuse"));
    // The same form, with its kept values, now saves and closes, and both interests are stored.
    save(w);
    EXPECT_FALSE(window);
    EXPECT_EQ(count(QStringLiteral("MemberInformation")), 1);
    EXPECT_EQ(count(QStringLiteral("MemberInterest")), 2);
}

TEST_F(NewMember, CloseStoresNothing)
{
    FrmAddEditMember* w = open();
    type(w->txtMemberFirstName, QStringLiteral("Ann"));
    type(w->txtMemberLastName, QStringLiteral("Lee"));
    addInterest(w, QStringLiteral("Chess"), QString());
    // Command2 closes the form even with names and an interest entered, and writes nothing.
    click(w->Command2);
    EXPECT_FALSE(window);
    EXPECT_EQ(count(QStringLiteral("MemberInformation")), 0);
    EXPECT_EQ(count(QStringLiteral("MemberInterest")), 0);
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_F(NewMember, TheInterestWindowOnlyCloses)
{
    MDIBaseForm* main = env.mainWindow();
    // This interest window is opened straight from the main window, not from the add-member form.
    main->openAddInterest();
    settle();
    auto* w = qobject_cast<frmAddInterest*>(main->mdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Member's Interest"));
    // The client area, and the buttons inside the frame with the boxes.
    EXPECT_EQ(w->size(), twipsSize(3540, 4695));
    // Both buttons must be children of Frame1 and lie within its layout's contents rectangle,
    // clear of the frame border.
    for (QPushButton* b : {w->Command1, w->Command2}) {
        ASSERT_TRUE(w->Frame1->isAncestorOf(b)) << b->objectName().toStdString();
        EXPECT_TRUE(w->Frame1->layout()->contentsRect().contains(QRect(b->mapTo(w->Frame1, QPoint(0, 0)), b->size())))
            << "within the frame's borders";
    }
    expectCaptionsWhole(w);
    // The QPointer turns null when the window is destroyed, which the last check relies on.
    QPointer<frmAddInterest> alive(w);
    QTest::keyClicks(w->txtInterestName, QStringLiteral("Chess"));
    // Command1 leaves the window open and writes no interest row.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    settle();
    EXPECT_TRUE(alive);
    EXPECT_EQ(count(QStringLiteral("MemberInterest")), 0);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    settle();
    EXPECT_FALSE(alive);
}

} // namespace

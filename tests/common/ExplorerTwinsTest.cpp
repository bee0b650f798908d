// What the member explorer and the event explorer do alike, checked on both.

#include "common/Explorer.h"
#include "core/MDIBaseForm.h"
#include "events/FrmAddEvent.h"
#include "events/FrmEventExplorer.h"
#include "members/DisplayMembers.h"
#include "members/FrmDataBaseExplorer.h"
#include "platform/Platform.h"
#include "tests/support/ExplorerDriver.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

using namespace testing_support;
namespace explorer = testing_support::explorer;
using common::ChildForm;
using common::ExplorerForm;
using common::explorer::kTagRole;
using common::explorer::letterCountText;
using platform::Answer;

namespace {

// A row of the table an explorer lists: its name, and what else it holds.
using Row = std::pair<const char*, QVariantMap>;

// A header click, and the names the list shows after it in the order it
// chose.
struct SortStep {
    const char* header;
    QStringList names;
    const char* order;
};

// Header clicks over the rows under one letter, and the order they leave
// for another letter.
struct SortWalk {
    // The rows: a name, and the columns the clicks sort by.
    std::vector<Row> rows;
    const char* letter;
    // Headers clicked before any letter is chosen, and the names the letter
    // then lists in the order they chose.
    std::vector<const char*> headersBeforeLetter;
    QStringList listedFirst;
    std::vector<SortStep> steps;
    // Headers clicked once the steps are done, and the names another letter
    // then lists.
    std::vector<const char*> headersAfter;
    const char* otherLetter;
    QStringList otherNames;
};

// A row with a value in every column of the list (its key 501), and the
// cells it lists in; and the values of a row (its key 502) that holds
// nothing but its key and its name.
struct Listing {
    QVariantMap full;
    QStringList fullCells;
    QVariantMap sparse;
};

// Rows opened from the list: each given its key and what else it holds,
// and what its window shows.
struct Opening {
    std::vector<Row> rows;
    QStringList shown;
};

struct Twin {
    const char* name;
    const char* menuEntry;
    // The table the explorer lists, its key, and the column its letters
    // match, which the list shows in cell `nameCell`.
    const char* table;
    const char* key;
    const char* nameColumn;
    int nameCell;

    // What the window says: its caption, the label over the tree (%1: the
    // rows under all letters), the label over the list, the caption once a
    // letter is chosen (%1: the letter), the toolbar's button, the question
    // before a delete and the message without a selected row.
    const char* caption;
    const char* total;
    const char* information;
    const char* letterCaption;
    const char* deleteButton;
    const char* deleteQuestion;
    const char* noneSelected;
    // The list's header texts, each with the field a click on it sorts by.
    std::vector<std::pair<const char*, const char*>> columns;

    // Whether the Delete key in the list deletes, as the toolbar's button does.
    bool deleteKey;
    // Whether the window lays its panes out anew when it is resized;
    // otherwise they keep their places.
    bool laysOutPanes;
    // The window's outer width, in twips, as its splitter measures it.
    std::function<double(const ExplorerForm*)> outerWidthTwips;

    Listing listing;
    // Adds rows of other tables that name the row with this key and name;
    // they stay when the row is deleted.
    std::function<void(TestEnv& env, qint64 key, const QString& name)> addDependents;
    std::vector<const char*> dependentTables;
    // The windows that rows were opened in, oldest first, and what one shows.
    std::function<QList<ChildForm*>()> opened;
    std::function<QString(const ChildForm*)> shows;
    // A row with a key beyond 16 bits, opened by double-click.
    Opening doubleClicked;
    // Four rows under F; Enter opens the first, the third and the fourth
    // in list order, sorted by name.
    Opening entered;
    SortWalk sortWalk;
};
void PrintTo(const Twin& twin, std::ostream* out) { *out << twin.name; }

QString join(const QStringList& parts) { return parts.join(QStringLiteral(" | ")); }

template <class Window>
QList<ChildForm*> windowsOf()
{
    QList<ChildForm*> windows;
    for (Window* w : childWindows<Window>()) windows << w;
    return windows;
}

const Twin kTwins[] = {
    {.name = "MemberExplorer",
     .menuEntry = "MnuExplorer",
     .table = "MemberInformation",
     .key = "MemberId",
     .nameColumn = "LastName",
     .nameCell = 4,
     .caption = "Corvane Member Explorer",
     .total = "Members - %1 (Click to Refresh)",
     .information = "Member Information - ",
     .letterCaption = "Member Explorer : Member's with a last name starting with \"%1\" are displayed.",
     .deleteButton = "Delete Member",
     .deleteQuestion = "You are about to delete the selected members\r\nDo you want to proceed?",
     .noneSelected = "No member is selected in the list.",
     .columns = {{"Member Id", "MemberId"}, {"Member Type", "MemberType"}, {"First Name", "FirstName"},
                 {"Middle Name", "MiddleName"}, {"Last Name", "LastName"}, {"Address", "AddressOne"},
                 {"City", "City"}, {"State", "State"}, {"Zip", "ZIP"}, {"Home Phone", "HomePhone"},
                 {"Cell Phone", "CellPhone"}},
     .deleteKey = true,
     .laysOutPanes = false,
     .outerWidthTwips = [](const ExplorerForm* w) { return platform::pixelsToTwips(w->subWindow()->width()); },
     .listing = {{{"MemberId", 501}, {"FirstName", "Ann"}, {"MiddleName", "B"}, {"AddressOne", "1 Main St"},
                  {"City", "Tucson"}, {"State", "Arizona "}, {"Zip", "85701"}, {"HomePhone", "555-1"},
                  {"CellPhone", "555-2"}, {"MemberTypeId", 3}},
                 {"501", "Life", "Ann", "B", "Gala Dinner", "1 Main St", "Tucson", "Arizona ", "85701", "555-1",
                  "555-2"},
                 {{"MemberId", 502}}},
     .addDependents =
         [](TestEnv& env, qint64 key, const QString&) {
             env.insert(QStringLiteral("EmployerInformation"), {{"MemberId", key}, {"Name", "Acme"}});
         },
     .dependentTables = {"EmployerInformation"},
     .opened = windowsOf<DisplayMembers>,
     .shows =
         [](const ChildForm* window) {
             const auto* d = static_cast<const DisplayMembers*>(window);
             return join({d->windowTitle(), QString::number(d->MemberId), d->tag, d->txtFirstName->text(),
                          d->txtLastName->text(), d->txtCity->text()});
         },
     .doubleClicked = {{{"Carter",
                         {{"MemberId", 70000}, {"FirstName", "Ann"}, {"MiddleName", "B"}, {"City", "Tucson"},
                          {"MemberTypeId", 3}}}},
                       {"Corvane Member Information : Ann B Carter | 70000 | Life | Ann | Carter | Tucson"}},
     .entered = {{{"Fair", {{"MemberId", 101}, {"FirstName", "Al"}}},
                  {"Feast", {{"MemberId", 102}}},
                  {"Festival", {{"MemberId", 103}, {"FirstName", "Amy"}, {"MemberTypeId", 2}}},
                  {"Fun Run", {{"MemberId", 104}, {"FirstName", "Ari"}, {"City", "Dover"}}}},
                 {"Corvane Member Information : Al  Fair | 101 |  | Al | Fair | ",
                  "Corvane Member Information : Amy  Festival | 103 | Associate | Amy | Festival | ",
                  "Corvane Member Information : Ari  Fun Run | 104 |  | Ari | Fun Run | Dover"}},
     .sortWalk = {{{"Moss", {{"City", "Boston"}, {"Zip", "3"}}},
                   {"Miller", {{"City", "Austin"}, {"Zip", "1"}}},
                   {"Mann", {{"City", "Camden"}, {"Zip", "2"}}},
                   {"Stone", {{"City", "Dover"}}},
                   {"Short", {{"City", "Aurora"}}}},
                  "M",
                  {"Last Name", "Last Name"},
                  {"Moss", "Miller", "Mann"},
                  {{"Last Name", {"Mann", "Miller", "Moss"}, "ascending"},
                   {"Last Name", {"Moss", "Miller", "Mann"}, "descending"},
                   {"Last Name", {"Mann", "Miller", "Moss"}, "ascending"},
                   {"Last Name", {"Moss", "Miller", "Mann"}, "descending"},
                   {"City", {"Miller", "Moss", "Mann"}, "ascending"},
                   {"Zip", {"Miller", "Mann", "Moss"}, "ascending"},
                   {"Zip", {"Moss", "Mann", "Miller"}, "descending"},
                   {"City", {"Miller", "Moss", "Mann"}, "ascending"}},
                  {},
                  "S",
                  {"Short", "Stone"}}},
    {.name = "EventExplorer",
     .menuEntry = "mnuEventExplorer",
     .table = "EventInformation",
     .key = "EventIdentification",
     .nameColumn = "EventName",
     .nameCell = 2,
     .caption = "Corvane Event Explorer",
     .total = "Events - %1 (Click to Refresh)",
     .information = "Event Information - ",
     .letterCaption = "Event Explorer : All event starting with \"%1\" are displayed.",
     .deleteButton = "Delete Event",
     .deleteQuestion = "You are about to delete the selected event\r\nDo you want to proceed?",
     .noneSelected = "No event is selected in the list.",
     .columns = {{"Event Id", "EventIdentification"}, {"Date Added", "EventDate"}, {"Event Name", "EventName"},
                 {"Event Description", "EventDescription"}, {"Start Date", "EventStartDate"},
                 {"Start Time", "EventStartTime"}, {"Am/Pm", "EventStartTimeAmPm"}, {"End Date", "EventEndDate"},
                 {"End Time", "EventEndTime"}, {"Am/Pm", "EventEndTimeAmPm"}},
     .deleteKey = false,
     .laysOutPanes = true,
     // The client area with the frame the window had at design.
     .outerWidthTwips = [](const ExplorerForm* w) { return platform::pixelsToTwips(w->width()) + 140; },
     .listing = {{{"EventIdentification", 501}, {"EventDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                  {"EventDescription", "Black tie"}, {"EventStartDate", "12/5/2026"}, {"EventEndDate", "12/6/2026"},
                  {"EventStartTime", "6:30"}, {"EventEndTime", "1:0"}, {"EventStartTimeAmPm", "PM"},
                  {"EventEndTimeAmPm", "AM"}},
                 {"501", "3/1/2026", "Gala Dinner", "Black tie", "12/5/2026", "6:30", "PM", "12/6/2026", "1:0", "AM"},
                 // Without a date the table gives today's.
                 {{"EventIdentification", 502}, {"EventDate", QVariant()}}},
     // Assignments and notes keep the name of an event that goes.
     .addDependents =
         [](TestEnv& env, qint64, const QString& name) {
             env.insert(QStringLiteral("EventMemberInfo"), {{"MemberId", 1}, {"EventName", name}});
             env.insert(QStringLiteral("MeetingInfo"), {{"MemberId", 1}, {"MeetingType", name}});
         },
     .dependentTables = {"EventMemberInfo", "MeetingInfo"},
     .opened = windowsOf<FrmAddEvent>,
     .shows =
         [](const ChildForm* window) {
             const auto* e = static_cast<const FrmAddEvent*>(window);
             return join({e->windowTitle(), e->EventId, e->tag, e->txtEventName->text(),
                          e->txtEventDescription->toPlainText(), e->txtEventStartDate->text(),
                          e->txtEventEndDate->text(), e->txtEventStartTime->text(), e->txtEventEndTime->text(),
                          e->lstStartTime->currentText(), e->lstEndTime->currentText()});
         },
     // An Am/Pm that matches no entry of its list shows as it is stored.
     .doubleClicked = {{{"Picnic",
                         {{"EventIdentification", 70000}, {"EventDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                          {"EventDescription", "Line one\nit's 100%"}, {"EventStartDate", "6/1/2026"},
                          {"EventEndDate", "6/2/2026"}, {"EventStartTime", "11:0"}, {"EventEndTime", "3:30"},
                          {"EventStartTimeAmPm", "AM"}, {"EventEndTimeAmPm", "pm"}}}},
                       {"Corvane Event Information : Picnic 6/1/2026 - 6/2/2026 | 70000 | 3/1/2026 | Picnic | "
                        "Line one\nit's 100% | 6/1/2026 | 6/2/2026 | 11:0 | 3:30 | AM | pm"}},
     .entered = {{{"Fair",
                   {{"EventIdentification", 101}, {"EventStartDate", "1/1/2026"}, {"EventEndDate", "1/2/2026"},
                    {"EventDate", QDateTime(QDate(2026, 1, 4), QTime(0, 0))}}},
                  {"Feast", {{"EventIdentification", 102}, {"EventStartDate", "2/1/2026"}}},
                  {"Festival",
                   {{"EventIdentification", 103}, {"EventStartDate", "3/1/2026"}, {"EventEndDate", "3/2/2026"},
                    {"EventDate", QDateTime(QDate(2026, 1, 5), QTime(0, 0))}}},
                  {"Fun Run",
                   {{"EventIdentification", 104}, {"EventStartDate", "4/1/2026"}, {"EventEndDate", "4/2/2026"},
                    {"EventDate", QDateTime(QDate(2026, 1, 6), QTime(0, 0))}, {"EventStartTimeAmPm", "PM"}}}},
                 {"Corvane Event Information : Fair 1/1/2026 - 1/2/2026 | 101 | 1/4/2026 | Fair |  | 1/1/2026 | "
                  "1/2/2026 |  |  |  | ",
                  "Corvane Event Information : Festival 3/1/2026 - 3/2/2026 | 103 | 1/5/2026 | Festival |  | "
                  "3/1/2026 | 3/2/2026 |  |  |  | ",
                  "Corvane Event Information : Fun Run 4/1/2026 - 4/2/2026 | 104 | 1/6/2026 | Fun Run |  | 4/1/2026 | "
                  "4/2/2026 |  |  | PM | "}},
     .sortWalk = {{{"Market", {{"EventStartDate", "5/1/2026"}}},
                   {"Mixer", {{"EventStartDate", "3/1/2026"}}},
                   {"Movie Night", {{"EventStartDate", "4/1/2026"}}},
                   {"Talent Show", {{"EventStartDate", "2/1/2026"}}},
                   {"Tea Party", {{"EventStartDate", "1/1/2026"}}}},
                  "M",
                  {"Event Name"},
                  {"Market", "Mixer", "Movie Night"},
                  {{"Event Name", {"Movie Night", "Mixer", "Market"}, "descending"},
                   {"Event Name", {"Market", "Mixer", "Movie Night"}, "ascending"},
                   {"Event Name", {"Movie Night", "Mixer", "Market"}, "descending"},
                   {"Start Date", {"Mixer", "Movie Night", "Market"}, "ascending"},
                   {"Start Date", {"Market", "Movie Night", "Mixer"}, "descending"},
                   {"Event Id", {"Market", "Mixer", "Movie Night"}, "ascending"}},
                  {"Start Date", "Start Date"},
                  "T",
                  {"Talent Show", "Tea Party"}}},
};

// A test of one twin: its rows added, its explorer opened and read.
class OnTwin : public EnvTest {
protected:
    virtual const Twin& twin() const = 0;

    qint64 add(const QString& name, QVariantMap more = {})
    {
        more.insert(QString::fromLatin1(twin().nameColumn), name);
        return env.insert(QString::fromLatin1(twin().table), more);
    }
    void add(const std::vector<Row>& rows)
    {
        for (const auto& [name, more] : rows) add(QString::fromUtf8(name), more);
    }
    qint64 rows(const QString& where = QStringLiteral("1 = 1"))
    {
        return env.scalar(QStringLiteral("select count(*) from %1 where %2").arg(twin().table, where)).toLongLong();
    }
    ExplorerForm* open() { return explorer::openThroughMenu(env.mainWindow(), twin().menuEntry); }

    QString text(const char* utf8) const { return QString::fromUtf8(utf8); }
    QString total(qint64 rows) const { return text(twin().total).arg(rows); }
    QString information(const QString& more = QString()) const { return text(twin().information) + more; }
    QStringList names(const ExplorerForm* w) const
    {
        return explorer::column(w->LstStudenInformation, twin().nameCell);
    }
    QString header(const ExplorerForm* w) const
    {
        return w->LstStudenInformation->headerItem()->text(twin().nameCell);
    }
    QString sortedBy(const QString& headerText, const char* order = "ascending") const
    {
        return QStringLiteral(" : Currently the list is sorted by the field %1 in %2 order")
            .arg(headerText, QString::fromLatin1(order));
    }
    void clickDeleteButton(const ExplorerForm* w) { explorer::clickButton(w->Toolbar1, text(twin().deleteButton)); }
};

class ExplorerTwins : public OnTwin, public ::testing::WithParamInterface<Twin> {
protected:
    const Twin& twin() const override { return GetParam(); }

    // A new explorer listing Dance, Debate and Derby (and nothing else
    // stored) under D in that order, with these rows selected; null when
    // it could not be opened.
    ExplorerForm* openOnThreeNames(const std::vector<int>& selected)
    {
        env.exec(QStringLiteral("delete from %1").arg(twin().table));
        add({{"Dance", {}}, {"Debate", {}}, {"Derby", {}}});
        ExplorerForm* w = open();
        if (!w) return nullptr;
        QTreeWidget* list = w->LstStudenInformation;
        explorer::clickLetter(w->TreClassView, QStringLiteral("D"));
        explorer::clickHeader(list, header(w));
        EXPECT_EQ(names(w), QStringList({"Dance", "Debate", "Derby"}));
        for (size_t i = 0; i < selected.size(); ++i)
            explorer::clickRow(list, selected[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        return w;
    }
};

// ---------------------------------------------------------------- the letter tree

TEST_P(ExplorerTwins, CountsActiveRowsPerLetterWithOverlapsAndATotal)
{
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('Mc', 1)"));
    env.exec(QStringLiteral("update NodeInformation set NodeActive = 0 where NodeName = 'Q'"));
    add({{"McDonald", {}},
         {"mcintosh", {}}, // letters match without regard to case
         {" mcbride", {}}, // nor to leading blanks
         {"Martin", {}},
         {"Mills", {{"Active", false}}},
         {"Smith", {}},
         {"\u00c9mile", {}}, // nor to accents
         {"Adams", {{"Active", false}}},
         {"\u00c4ngstr\u00f6m", {{"Active", false}}},
         {"Quinn", {}},    // only under an inactive letter
         {"9Lives", {}}}); // under no letter

    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), text(twin().caption));
    EXPECT_EQ(w->LblMemberListing->text(), total(9));
    EXPECT_EQ(w->LblMemberInformation->text(), information().chopped(3));

    // The letters in table order, the inactive one left out.
    QStringList expected;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q') expected << QString(QLatin1Char(c));
    expected[expected.indexOf("E")] = QStringLiteral("E     (1)");
    expected[expected.indexOf("M")] = QStringLiteral("M     (4)");
    expected[expected.indexOf("S")] = QStringLiteral("S     (1)");
    expected << QStringLiteral("Mc     (3)");
    EXPECT_EQ(explorer::letterTexts(w->TreClassView), expected);

    const QTreeWidgetItem* m = explorer::letter(w->TreClassView, QStringLiteral("M"));
    const QTreeWidgetItem* a = explorer::letter(w->TreClassView, QStringLiteral("A"));
    ASSERT_TRUE(m && a);
    EXPECT_TRUE(m->font(0).bold());
    EXPECT_EQ(m->data(0, kTagRole).toString(), QStringLiteral("M"));
    EXPECT_EQ(letterCountText(m), QStringLiteral("4"));
    // A letter with inactive rows only: its bare name, grey, not bold.
    EXPECT_FALSE(a->font(0).bold());
    EXPECT_EQ(a->foreground(0).color(), w->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(a->data(0, kTagRole).toString(), QStringLiteral("A"));
    EXPECT_EQ(letterCountText(a), QString());

    // The list waits for a letter, under its headers.
    EXPECT_TRUE(w->TreClassView->selectedItems().isEmpty());
    const QTreeWidget* list = w->LstStudenInformation;
    EXPECT_EQ(list->topLevelItemCount(), 0);
    ASSERT_EQ(list->columnCount(), int(twin().columns.size()));
    for (int c = 0; c < list->columnCount(); ++c) {
        EXPECT_EQ(list->headerItem()->text(c), text(twin().columns[c].first));
        EXPECT_EQ(list->headerItem()->data(c, Qt::UserRole).toString(), text(twin().columns[c].second));
    }
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_P(ExplorerTwins, ALetterChosenByMouseOrKeyboardListsItsActiveRows)
{
    const Listing& listing = twin().listing;
    add(QStringLiteral("Gala Dinner"), listing.full);
    add(QStringLiteral("Games Night"), listing.sparse);
    add(QStringLiteral("Garden Tour"), {{"Active", false}});
    add({{"Harvest Ball", {}}, {"Hike", {}}});
    QStringList sparseCells(int(twin().columns.size()));
    sparseCells[0] = QStringLiteral("502");
    sparseCells[twin().nameCell] = QStringLiteral("Games Night");

    struct Way {
        const char* name;
        std::function<void(QTreeWidget*)> choose;
    };
    const Way ways[] = {
        {"click", [](QTreeWidget* tree) { explorer::clickLetter(tree, QStringLiteral("G")); }},
        {"arrow from F",
         [](QTreeWidget* tree) {
             explorer::clickLetter(tree, QStringLiteral("F"));
             QTest::keyClick(tree, Qt::Key_Down);
         }},
        {"arrow back from H",
         [](QTreeWidget* tree) {
             explorer::clickLetter(tree, QStringLiteral("H"));
             QTest::keyClick(tree, Qt::Key_Up);
         }},
        {"typed letter",
         [](QTreeWidget* tree) {
             tree->setFocus();
             QTest::keyClick(tree, Qt::Key_G);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ExplorerForm* w = open();
        ASSERT_NE(w, nullptr);
        way.choose(w->TreClassView);
        EXPECT_EQ(w->TreClassView->currentItem(), explorer::letter(w->TreClassView, QStringLiteral("G")));
        EXPECT_EQ(w->windowTitle(), text(twin().letterCaption).arg(QStringLiteral("G")));
        EXPECT_EQ(w->LblMemberInformation->text(), information(QStringLiteral("2")));

        const QTreeWidget* list = w->LstStudenInformation;
        ASSERT_EQ(list->topLevelItemCount(), 2);
        for (int row = 0; row < 2; ++row) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(row)->text(c);
            // Columns without a value stay empty.
            EXPECT_EQ(cells, row == 0 ? listing.fullCells : sparseCells);
        }
        EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("501"));
        w->closeForm();
        settle();
    }

    // Holding a key down chooses once, where the key comes up; a letter
    // without active rows empties the list.
    ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    explorer::clickLetter(w->TreClassView, QStringLiteral("G"));
    auto key = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Down, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(w->TreClassView, &event);
    };
    key(QEvent::KeyPress, false);
    key(QEvent::KeyRelease, true);
    key(QEvent::KeyPress, true);
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 2);
    key(QEvent::KeyRelease, false);
    EXPECT_EQ(w->windowTitle(), text(twin().letterCaption).arg(QStringLiteral("I")));
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    EXPECT_EQ(w->LblMemberInformation->text(), information());

    // The letter already chosen lists again, with what was added meanwhile:
    // confirmed with Enter, or clicked.
    QTest::keyClick(w->TreClassView, Qt::Key_Up);
    add(QStringLiteral("Hayride"));
    QTest::keyClick(w->TreClassView, Qt::Key_Return);
    QStringList listed = names(w);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Harvest Ball", "Hayride", "Hike"}));
    add(QStringLiteral("Hamlet"));
    explorer::clickLetter(w->TreClassView, QStringLiteral("H"));
    listed = names(w);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Hamlet", "Harvest Ball", "Hayride", "Hike"}));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_P(ExplorerTwins, RefreshShowsRowsAddedMeanwhileAndKeepsTheList)
{
    add(QStringLiteral("Young"));
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    explorer::clickLetter(w->TreClassView, QStringLiteral("Y"));
    explorer::clickHeader(w->LstStudenInformation, header(w));
    const QString shown = w->LblMemberInformation->text();
    ASSERT_EQ(names(w), QStringList({"Young"}));

    add(QStringLiteral("Yates"));
    add(QStringLiteral("Baker"));
    QTest::mouseClick(w->LblMemberListing, Qt::LeftButton);

    EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("Y"))->text(0), QStringLiteral("Y     (2)"));
    EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("B"))->text(0), QStringLiteral("B     (1)"));
    EXPECT_EQ(w->LblMemberListing->text(), total(3));
    EXPECT_TRUE(w->TreClassView->selectedItems().isEmpty());
    // The list, its order and the label over it stay until a letter is chosen.
    EXPECT_EQ(names(w), QStringList({"Young"}));
    EXPECT_EQ(w->LblMemberInformation->text(), shown);

    explorer::clickLetter(w->TreClassView, QStringLiteral("Y"));
    EXPECT_EQ(names(w), QStringList({"Yates", "Young"}));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_P(ExplorerTwins, ALetterWithAQuoteBreaksNothing)
{
    env.exec(QStringLiteral("insert into NodeInformation (NodeName, NodeActive) values ('O''', 1)"));
    add({{"O'Neil", {}}, {"O'Brien", {}}, {"Olsen", {}}});

    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("O'"))->text(0), QStringLiteral("O'     (2)"));
    EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("O"))->text(0), QStringLiteral("O     (3)"));
    explorer::clickLetter(w->TreClassView, QStringLiteral("O'"));
    explorer::clickHeader(w->LstStudenInformation, header(w));
    EXPECT_EQ(names(w), QStringList({"O'Brien", "O'Neil"}));
    EXPECT_EQ(w->LblMemberInformation->text(), information(QStringLiteral("2")) + sortedBy(header(w)));
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_P(ExplorerTwins, NamesLedByAnAccentOrABlankAreCountedListedSortedAndDeletedUnderTheirLetter)
{
    for (const char* name : {"Dance", "D\u00e9rby", " debate", "\u0110akovo"}) add(QString::fromUtf8(name));
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("D"))->text(0), QStringLiteral("D     (4)"));
    EXPECT_EQ(w->LblMemberListing->text(), total(4));

    explorer::clickLetter(w->TreClassView, QStringLiteral("D"));
    explorer::clickHeader(w->LstStudenInformation, header(w));
    // In the order of the names' letters, the blank and the accents aside.
    EXPECT_EQ(names(w), QStringList({"\u0110akovo", "Dance", " debate", "D\u00e9rby"}));
    EXPECT_EQ(w->LblMemberInformation->text(), information(QStringLiteral("4")) + sortedBy(header(w)));

    explorer::clickRow(w->LstStudenInformation, 0);
    explorer::clickRow(w->LstStudenInformation, 2, Qt::ControlModifier);
    env.desktop.answers.push_back(Answer::Yes);
    clickDeleteButton(w);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(names(w), QStringList({"Dance", "D\u00e9rby"}));
    EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("D"))->text(0), QStringLiteral("D     (2)"));
    EXPECT_EQ(env.desktop.messages.size(), 1u);
}

TEST_P(ExplorerTwins, EachMenuChoiceOpensAnotherExplorerWithItsOwnListOrderAndCounts)
{
    add({{"Archer", {}}, {"Abbott", {}}});
    ExplorerForm* first = open();
    ExplorerForm* second = open();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    const QRect area = env.mainWindow()->mdiArea()->contentsRect();
    for (const ExplorerForm* w : {first, second}) {
        EXPECT_LE(w->subWindow()->width(), area.width());
        EXPECT_LE(w->subWindow()->height(), area.height());
    }

    // A letter chosen in one leaves the other as it was; each keeps its own
    // order: a first click on a column sorts it ascending in either.
    explorer::clickLetter(first->TreClassView, QStringLiteral("A"));
    EXPECT_EQ(second->LstStudenInformation->topLevelItemCount(), 0);
    EXPECT_EQ(second->windowTitle(), text(twin().caption));
    for (const ExplorerForm* w : {first, second}) {
        explorer::clickLetter(w->TreClassView, QStringLiteral("A"));
        explorer::clickHeader(w->LstStudenInformation, header(w));
        EXPECT_EQ(names(w), QStringList({"Abbott", "Archer"}));
        EXPECT_TRUE(w->LblMemberInformation->text().endsWith(QStringLiteral("in ascending order")));
    }

    // A delete in one: the other shows what it read until it is refreshed.
    explorer::clickRow(first->LstStudenInformation, 0);
    env.desktop.answers.push_back(Answer::Yes);
    clickDeleteButton(first);
    EXPECT_EQ(explorer::letter(first->TreClassView, QStringLiteral("A"))->text(0), QStringLiteral("A     (1)"));
    EXPECT_EQ(explorer::letter(second->TreClassView, QStringLiteral("A"))->text(0), QStringLiteral("A     (2)"));
    EXPECT_EQ(names(second), QStringList({"Abbott", "Archer"}));
}

// ---------------------------------------------------------------- sorting

TEST_P(ExplorerTwins, HeaderClicksToggleTheOrderAndItCarriesToOtherLetters)
{
    const SortWalk& walk = twin().sortWalk;
    add(walk.rows);
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);

    // Clicks without a letter only choose the order.
    for (const char* header : walk.headersBeforeLetter)
        explorer::clickHeader(w->LstStudenInformation, QString::fromLatin1(header));
    EXPECT_EQ(w->LblMemberInformation->text(), information().chopped(3));
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    explorer::clickLetter(w->TreClassView, QString::fromLatin1(walk.letter));
    EXPECT_EQ(names(w), walk.listedFirst);
    EXPECT_EQ(w->LblMemberInformation->text(), information(QString::number(walk.listedFirst.size())));

    for (const SortStep& step : walk.steps) {
        SCOPED_TRACE(std::string(step.header) + " " + step.order);
        explorer::clickHeader(w->LstStudenInformation, QString::fromLatin1(step.header));
        EXPECT_EQ(names(w), step.names);
        EXPECT_EQ(w->LblMemberInformation->text(), information(QString::number(step.names.size()))
                                                       + sortedBy(QString::fromLatin1(step.header), step.order));
    }

    // Another letter comes in the order last chosen, under its count alone.
    for (const char* header : walk.headersAfter)
        explorer::clickHeader(w->LstStudenInformation, QString::fromLatin1(header));
    explorer::clickLetter(w->TreClassView, QString::fromLatin1(walk.otherLetter));
    EXPECT_EQ(names(w), walk.otherNames);
    EXPECT_EQ(w->LblMemberInformation->text(), information(QString::number(walk.otherNames.size())));
    EXPECT_TRUE(env.desktop.messages.empty());
}

// ---------------------------------------------------------------- deleting

TEST_P(ExplorerTwins, RowsDeletedAfterARefreshLeaveTheList)
{
    add({{"Dance", {}}, {"Derby", {}}, {"Debate", {}}});
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    explorer::clickLetter(w->TreClassView, QStringLiteral("D"));
    QTest::mouseClick(w->LblMemberListing, Qt::LeftButton); // no letter chosen now
    explorer::clickRow(w->LstStudenInformation, 0);
    explorer::clickRow(w->LstStudenInformation, 2, Qt::ControlModifier);
    const QString kept = w->LstStudenInformation->topLevelItem(1)->text(twin().nameCell);
    env.desktop.answers.push_back(Answer::Yes);
    clickDeleteButton(w);

    EXPECT_EQ(rows(), 1);
    // What is listed is what is stored: a deleted row can no longer be opened.
    EXPECT_EQ(names(w), QStringList({kept}));
    EXPECT_EQ(w->LblMemberInformation->text(), information(QStringLiteral("1")));
    EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("D"))->text(0), QStringLiteral("D     (1)"));
}

TEST_P(ExplorerTwins, DeleteOnAnEmptyListAsksNothingAndSaysNoRowIsSelected)
{
    add(QStringLiteral("Kite Day"));
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    // Before a letter is chosen, and on a letter without rows.
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Delete);
    clickDeleteButton(w);
    explorer::clickLetter(w->TreClassView, QStringLiteral("Z"));
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Delete);
    EXPECT_EQ(env.desktop.messageTexts(), QStringList(twin().deleteKey ? 3 : 1, text(twin().noneSelected)));
    EXPECT_EQ(env.desktop.unanswered, 0);
    EXPECT_EQ(rows(), 1);

    // The last row of a letter deleted: an empty list, a bare letter.
    explorer::clickLetter(w->TreClassView, QStringLiteral("K"));
    explorer::clickRow(w->LstStudenInformation, 0);
    env.desktop.answers.push_back(Answer::Yes);
    clickDeleteButton(w);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 0);
    EXPECT_EQ(w->LblMemberInformation->text(), information());
    EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("K"))->text(0), QStringLiteral("K"));
}

TEST_P(ExplorerTwins, YesWithNoRowSelectedDeletesNothingAndReloads)
{
    add(QStringLiteral("Brown"));
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    explorer::clickLetter(w->TreClassView, QStringLiteral("B"));
    w->LstStudenInformation->clearSelection();
    add(QStringLiteral("Black")); // shows once the list and the tree reload
    env.desktop.answers.push_back(Answer::Yes);
    clickDeleteButton(w);
    EXPECT_EQ(env.desktop.lastMessage().text, text(twin().noneSelected));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(w->LstStudenInformation->topLevelItemCount(), 2);
    EXPECT_EQ(w->LblMemberInformation->text(), information(QStringLiteral("2")));
    EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("B"))->text(0), QStringLiteral("B     (2)"));
}

// ---------------------------------------------------------------- opening rows

TEST_P(ExplorerTwins, ADoubleClickOpensTheRowBeyondSixteenBitKeys)
{
    const auto& [name, values] = twin().doubleClicked.rows.front();
    add(QString::fromUtf8(name), values);
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    explorer::clickLetter(w->TreClassView, QString::fromUtf8(name).left(1));
    ASSERT_EQ(w->LstStudenInformation->topLevelItemCount(), 1);
    explorer::doubleClickRow(w->LstStudenInformation, 0);

    const QList<ChildForm*> opened = twin().opened();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(twin().shows(opened[0]), twin().doubleClicked.shown.front());
    EXPECT_EQ(env.mainWindow()->mdiArea()->activeSubWindow(), opened[0]->subWindow());
    EXPECT_TRUE(env.desktop.messages.empty());
}

TEST_P(ExplorerTwins, EnterOpensOneWindowPerSelectedRowInListOrder)
{
    add(twin().entered.rows);
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    explorer::clickLetter(w->TreClassView, QStringLiteral("F"));
    explorer::clickHeader(w->LstStudenInformation, header(w));
    explorer::clickRow(w->LstStudenInformation, 3);
    explorer::clickRow(w->LstStudenInformation, 0, Qt::ControlModifier);
    explorer::clickRow(w->LstStudenInformation, 2, Qt::ControlModifier);
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Return);
    settle();

    QStringList shown;
    for (const ChildForm* opened : twin().opened()) shown << twin().shows(opened);
    EXPECT_EQ(shown, twin().entered.shown);

    // A row already open opens once more; other keys open nothing.
    explorer::clickRow(w->LstStudenInformation, 0);
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Space);
    settle();
    const QList<ChildForm*> opened = twin().opened();
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(twin().shows(opened[3]), twin().entered.shown.front());
    EXPECT_TRUE(env.desktop.messages.empty());
}

// A command on rows that another window or program deleted meanwhile acts
// only on the rows still stored: it opens no window for a row that is gone
// and never takes it for deleted; it says so, and the list and the tree are
// read again.
TEST_P(ExplorerTwins, ACommandOnRowsGoneMeanwhileSaysSoAndReadsTheListAgain)
{
    // "Delete Member": what a row is.
    const QString noun = text(twin().deleteButton).mid(7).toLower();
    const QString one = QStringLiteral("This %1 is no longer in the database: another window or program has "
                                       "deleted it. The list has been read again.")
                            .arg(noun);
    const QString two = QStringLiteral("2 of the selected %1 are no longer in the database: another window or "
                                       "program has deleted them. The list has been read again.")
                            .arg(noun + QLatin1Char('s'));
    struct Command {
        const char* name;
        // The rows selected (of Dance, Debate, Derby, in that order), and
        // those deleted meanwhile.
        std::vector<int> selected;
        std::vector<int> gone;
        std::function<void(ExplorerForm* w)> run;
        int answers;
        // What it leaves: the windows opened, the names listed and stored.
        int opened;
        QStringList listed;
        QString said;
    };
    auto deleteButton = [this](ExplorerForm* w) { clickDeleteButton(w); };
    const Command commands[] = {
        {"double-click", {1}, {1}, [](ExplorerForm* w) { explorer::doubleClickRow(w->LstStudenInformation, 1); }, 0, 0,
         {"Dance", "Derby"}, one},
        {"Enter", {0, 1, 2}, {1}, [](ExplorerForm* w) { QTest::keyClick(w->LstStudenInformation, Qt::Key_Return); }, 0, 2,
         {"Dance", "Derby"}, one},
        {"delete, one gone", {0, 1}, {1}, deleteButton, 1, 0, {"Derby"}, one},
        {"delete, both gone", {0, 2}, {0, 2}, deleteButton, 1, 0, {"Debate"}, two},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        auto* w = openOnThreeNames(c.selected);
        ASSERT_NE(w, nullptr);
        const int before = int(twin().opened().size());
        QTreeWidget* list = w->LstStudenInformation;
        for (const int row : c.gone)
            env.exec(QStringLiteral("delete from %1 where %2 = %3")
                         .arg(twin().table, twin().key, list->topLevelItem(row)->text(0)));
        env.desktop.messages.clear();
        for (int i = 0; i < c.answers; ++i) env.desktop.answers.push_back(Answer::Yes);
        c.run(w);
        settle();

        EXPECT_EQ(env.desktop.lastMessage().text, c.said);
        EXPECT_EQ(int(twin().opened().size()) - before, c.opened);
        EXPECT_EQ(names(w), c.listed);
        QStringList stored;
        for (const QString& name : {QStringLiteral("Dance"), QStringLiteral("Debate"), QStringLiteral("Derby")})
            if (rows(QStringLiteral("%1 = '%2'").arg(twin().nameColumn, name)) > 0) stored << name;
        EXPECT_EQ(stored, c.listed);
        EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("D"))->text(0),
                  QStringLiteral("D     (%1)").arg(c.listed.size()));
        for (ChildForm* opened : twin().opened()) opened->close();
        w->close();
        settle();
    }
}

// A row that another window or program made inactive meanwhile is no row
// of the list any more: Delete takes it for gone, as opening does, says so
// and leaves it stored as it is; the other selected rows are deleted.
TEST_P(ExplorerTwins, ADeleteTakesARowMadeInactiveMeanwhileForGoneAndLeavesIt)
{
    const QString noun = text(twin().deleteButton).mid(7).toLower();
    const QString one = QStringLiteral("This %1 is no longer in the database: another window or program has "
                                       "deleted it. The list has been read again.")
                            .arg(noun);
    const struct {
        const char* name;
        std::vector<int> selected; // of Dance, Debate, Derby
        std::function<void(ExplorerForm* w)> run;
        int answers;
        int opened;
    } commands[] = {
        {"delete", {0, 1}, [this](ExplorerForm* w) { clickDeleteButton(w); }, 1, 0},
        // As opening already does.
        {"Enter", {0, 1}, [](ExplorerForm* w) { QTest::keyClick(w->LstStudenInformation, Qt::Key_Return); }, 0, 1},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        auto* w = openOnThreeNames(c.selected);
        ASSERT_NE(w, nullptr);
        const int before = int(twin().opened().size());
        env.exec(QStringLiteral("update %1 set Active = 0 where %2 = 'Debate'").arg(twin().table, twin().nameColumn));
        env.desktop.messages.clear();
        for (int i = 0; i < c.answers; ++i) env.desktop.answers.push_back(Answer::Yes);
        c.run(w);
        settle();

        EXPECT_EQ(env.desktop.lastMessage().text, one);
        EXPECT_EQ(int(twin().opened().size()) - before, c.opened);
        const QStringList active = c.opened ? QStringList({"Dance", "Derby"}) : QStringList({"Derby"});
        EXPECT_EQ(names(w), active);
        // The inactive row is stored as it was.
        EXPECT_EQ(rows(QStringLiteral("%1 = 'Debate' and Active = 0").arg(twin().nameColumn)), 1);
        EXPECT_EQ(rows(QStringLiteral("Active = 1")), active.size());
        EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("D"))->text(0),
                  QStringLiteral("D     (%1)").arg(active.size()));
        for (ChildForm* opened : twin().opened()) opened->close();
        w->close();
        settle();
    }
}

// Enter with no row chosen says so once: the release of the Enter that
// closes the message is not taken for another Enter on the list.
TEST_P(ExplorerTwins, TheKeyThatClosesAMessageIsNotTakenForAnotherCommand)
{
    add(QStringLiteral("Dance"));
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    explorer::clickLetter(w->TreClassView, QStringLiteral("D"));
    w->LstStudenInformation->clearSelection();
    w->LstStudenInformation->setFocus();
    QTest::keyClick(w->LstStudenInformation, Qt::Key_Return);
    EXPECT_EQ(env.desktop.messages.size(), 1u);
    // The box went on the press; the release comes to the list.
    QTest::keyRelease(w->LstStudenInformation, Qt::Key_Return);
    QTest::keyRelease(w->TreClassView, Qt::Key_Return);
    EXPECT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(rows(), 1);
}

// ---------------------------------------------------------------- the splitter

TEST_P(ExplorerTwins, TheBarBetweenTreeAndListShowsTheWestEastSizingArrow)
{
    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Picture1->cursor().shape(), Qt::SizeHorCursor);
}

TEST_P(ExplorerTwins, TheSplitterMovesWithTheLeftButtonWithinItsLimits)
{
    ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    const int treeWidth = w->TreClassView->width();
    auto drag = [&](Qt::MouseButtons buttons, int dx) {
        QMouseEvent move(QEvent::MouseMove, QPointF(dx, 10), w->Picture1->mapToGlobal(QPointF(dx, 10)), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w->Picture1, &move);
    };
    // The tree must stay wider than 55 twips and no wider than the outer
    // width minus 360.
    const int widest = platform::twipsToPixels(twin().outerWidthTwips(w) - 360);
    struct Case {
        const char* name;
        Qt::MouseButtons buttons;
        int dx;
        bool moves;
    };
    const Case cases[] = {
        {"right button", Qt::RightButton, 40, false},
        {"both buttons", Qt::LeftButton | Qt::RightButton, 40, false},
        {"too narrow", Qt::LeftButton, -treeWidth + 3, false},
        {"too wide", Qt::LeftButton, widest - treeWidth + 1, false},
        {"left button", Qt::LeftButton, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect tree = w->TreClassView->geometry();
        drag(c.buttons, c.dx);
        EXPECT_EQ(w->TreClassView->geometry() != tree, c.moves);
    }
    EXPECT_EQ(w->TreClassView->width(), treeWidth + 40);
    EXPECT_EQ(w->TreClassView->x(), platform::twipsToPixels(60));
    EXPECT_EQ(w->LblMemberListing->width(), w->TreClassView->width());
    EXPECT_EQ(w->Picture1->x(), w->TreClassView->width() + 3);
    EXPECT_EQ(w->LstStudenInformation->x(), w->Picture1->geometry().right() + 3);
    EXPECT_EQ(w->LblMemberInformation->geometry().left(), w->LstStudenInformation->x());
    EXPECT_EQ(w->LblMemberInformation->width(), w->LstStudenInformation->width());

    // A resize keeps the moved border; a window that lays its panes out
    // keeps the list's right margin too.
    const int margin = w->width() - w->LstStudenInformation->geometry().right();
    w->subWindow()->resize(w->subWindow()->size() + QSize(60, 30));
    settle();
    EXPECT_EQ(w->TreClassView->width(), treeWidth + 40);
    if (twin().laysOutPanes) {
        EXPECT_EQ(w->width() - w->LstStudenInformation->geometry().right(), margin);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, ExplorerTwins, ::testing::ValuesIn(kTwins),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- deleting, by button or key

// How a delete is asked for, and the answer to the question.
struct DeleteCase {
    const char* name;
    bool byKey;
    Answer answer;
};
void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

const DeleteCase kDeleteCases[] = {
    {"ButtonYes", false, Answer::Yes},
    {"ButtonNo", false, Answer::No},
    {"KeyYes", true, Answer::Yes},
    {"KeyNo", true, Answer::No},
};

class ExplorerTwinsDelete : public OnTwin, public ::testing::WithParamInterface<std::tuple<Twin, DeleteCase>> {
protected:
    const Twin& twin() const override { return std::get<0>(GetParam()); }
    const DeleteCase& how() const { return std::get<1>(GetParam()); }
};

TEST_P(ExplorerTwinsDelete, DeletesTheSelectedRowsOnlyAfterYes)
{
    const qint64 keep1 = add(QStringLiteral("Adler"));
    const qint64 gone1 = add(QStringLiteral("Abbott"));
    const qint64 keep2 = add(QStringLiteral("Archer"));
    const qint64 gone2 = add(QStringLiteral("Ames"));
    add(QStringLiteral("Brown"));
    twin().addDependents(env, gone1, QStringLiteral("Abbott"));
    QList<qint64> dependents;
    for (const char* table : twin().dependentTables)
        dependents << env.scalar(QStringLiteral("select count(*) from %1").arg(table)).toLongLong();
    auto keys = [&](qint64 one, qint64 other) {
        return QStringLiteral("%1 in (%2, %3)").arg(twin().key).arg(one).arg(other);
    };

    const ExplorerForm* w = open();
    ASSERT_NE(w, nullptr);
    QTreeWidget* list = w->LstStudenInformation;
    explorer::clickLetter(w->TreClassView, QStringLiteral("A"));
    explorer::clickHeader(list, header(w));
    ASSERT_EQ(names(w), QStringList({"Abbott", "Adler", "Ames", "Archer"}));
    explorer::clickRow(list, 0);
    explorer::clickRow(list, 2, Qt::ControlModifier);
    ASSERT_EQ(list->selectedItems().size(), 2);
    ASSERT_EQ(w->LblMemberInformation->text(), information(QStringLiteral("4")) + sortedBy(header(w)));

    env.desktop.answers.push_back(how().answer);
    if (how().byKey)
        QTest::keyClick(list, Qt::Key_Delete);
    else
        clickDeleteButton(w);

    const bool asked = !how().byKey || twin().deleteKey;
    if (!asked) {
        // The Delete key deletes nothing and asks nothing.
        EXPECT_TRUE(env.desktop.messages.empty());
        env.desktop.answers.clear();
    } else {
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        const auto& question = env.desktop.messages[0];
        EXPECT_EQ(question.text, text(twin().deleteQuestion));
        EXPECT_EQ(question.title, QStringLiteral("Corvane"));
        EXPECT_EQ(question.buttons, platform::Buttons::YesNo);
        EXPECT_EQ(question.icon, platform::Icon::None);
        EXPECT_EQ(env.desktop.unanswered, 0);
    }

    if (asked && how().answer == Answer::Yes) {
        EXPECT_EQ(rows(keys(gone1, gone2)), 0);
        EXPECT_EQ(rows(keys(keep1, keep2)), 2);
        EXPECT_EQ(rows(), 3);
        EXPECT_EQ(names(w), QStringList({"Adler", "Archer"}));
        // The label over the list counts what the list now shows.
        EXPECT_EQ(w->LblMemberInformation->text(), information(QStringLiteral("2")) + sortedBy(header(w)));
        EXPECT_EQ(explorer::letter(w->TreClassView, QStringLiteral("A"))->text(0), QStringLiteral("A     (2)"));
        EXPECT_EQ(w->LblMemberListing->text(), total(3));
        EXPECT_TRUE(w->TreClassView->selectedItems().isEmpty());
    } else {
        EXPECT_EQ(rows(), 5);
        EXPECT_EQ(names(w), QStringList({"Abbott", "Adler", "Ames", "Archer"}));
        EXPECT_EQ(w->LblMemberInformation->text(), information(QStringLiteral("4")) + sortedBy(header(w)));
        EXPECT_EQ(w->LblMemberListing->text(), total(5));
    }
    // Only the listed rows go.
    for (int i = 0; i < int(twin().dependentTables.size()); ++i)
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from %1").arg(twin().dependentTables[i])).toLongLong(),
                  dependents[i])
            << twin().dependentTables[i];
}

INSTANTIATE_TEST_SUITE_P(Both, ExplorerTwinsDelete,
                         ::testing::Combine(::testing::ValuesIn(kTwins), ::testing::ValuesIn(kDeleteCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

} // namespace

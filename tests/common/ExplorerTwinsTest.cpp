// What the member explorer and the event explorer do alike, checked on both.

#include "common/Explorer.h"
#include "core/MDIBaseForm.h"
#include "events/FrmEventExplorer.h"
#include "members/FrmDataBaseExplorer.h"
#include "tests/support/ExplorerDriver.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <utility>
#include <vector>

using namespace testing_support;
namespace explorer = testing_support::explorer;
using platform::Answer;

namespace {

// The controls of one open explorer, whichever twin it is.
using Controls = common::explorer::Panes;

// Opens a fresh explorer of this kind through its File menu entry.
template <class Window>
Controls openThrough(MDIBaseForm* main, const char* menuEntry)
{
    const QList<Window*> before = childWindows<Window>();
    main->findChild<QAction*>(QString::fromLatin1(menuEntry))->trigger();
    settle();
    for (Window* w : childWindows<Window>())
        if (!before.contains(w)) return *w;
    ADD_FAILURE() << "no explorer opened through " << menuEntry;
    return {};
}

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
    std::vector<std::pair<const char*, QVariantMap>> rows;
    const char* letter;
    // A header clicked before any letter is chosen (none: no such click),
    // and the names the letter then lists in the order it chose.
    const char* headerBeforeLetter;
    QStringList listedFirst;
    std::vector<SortStep> steps;
    // Headers clicked once the steps are done, and the names another letter
    // then lists.
    std::vector<const char*> headersAfter;
    const char* otherLetter;
    QStringList otherNames;
};

struct Twin {
    const char* name;
    std::function<Controls(MDIBaseForm*)> open;
    // The table the explorer lists, and the column its letters match.
    const char* table;
    const char* nameColumn;
    // The list cell that shows that column.
    int nameCell;
    const char* deleteButton;
    const char* information;
    SortWalk sortWalk;
};
void PrintTo(const Twin& twin, std::ostream* out) { *out << twin.name; }

const Twin kTwins[] = {
    {"MemberExplorer",
     [](MDIBaseForm* main) { return openThrough<FrmDataBaseExplorer>(main, "MnuExplorer"); },
     "MemberInformation",
     "LastName",
     4,
     "Delete Member",
     "Member Information - ",
     {{{"Moss", {{"City", "Boston"}, {"Zip", "3"}}},
       {"Miller", {{"City", "Austin"}, {"Zip", "1"}}},
       {"Mann", {{"City", "Camden"}, {"Zip", "2"}}},
       {"Stone", {{"City", "Dover"}}},
       {"Short", {{"City", "Aurora"}}}},
      "M",
      nullptr,
      {},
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
    {"EventExplorer",
     [](MDIBaseForm* main) { return openThrough<FrmEventExplorer>(main, "mnuEventExplorer"); },
     "EventInformation",
     "EventName",
     2,
     "Delete Event",
     "Event Information - ",
     {{{"Market", {{"EventStartDate", "5/1/2026"}}},
       {"Mixer", {{"EventStartDate", "3/1/2026"}}},
       {"Movie Night", {{"EventStartDate", "4/1/2026"}}},
       {"Talent Show", {{"EventStartDate", "2/1/2026"}}},
       {"Tea Party", {{"EventStartDate", "1/1/2026"}}}},
      "M",
      "Event Name",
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

class ExplorerTwins : public EnvTest, public ::testing::WithParamInterface<Twin> {
protected:
    void add(const QString& name, QVariantMap more = {})
    {
        more.insert(QString::fromLatin1(GetParam().nameColumn), name);
        env.insert(QString::fromLatin1(GetParam().table), more);
    }
    qint64 rows() { return env.scalar(QStringLiteral("select count(*) from %1").arg(GetParam().table)).toLongLong(); }
};

TEST_P(ExplorerTwins, RowsDeletedAfterARefreshLeaveTheList)
{
    const Twin& twin = GetParam();
    add(QStringLiteral("Dance"));
    add(QStringLiteral("Derby"));
    add(QStringLiteral("Debate"));
    const Controls w = twin.open(env.mainWindow());
    ASSERT_NE(w.TreClassView, nullptr);
    explorer::clickLetter(w.TreClassView, QStringLiteral("D"));
    QTest::mouseClick(w.LblMemberListing, Qt::LeftButton); // no letter chosen now
    explorer::clickRow(w.LstStudenInformation, 0);
    explorer::clickRow(w.LstStudenInformation, 2, Qt::ControlModifier);
    const QString kept = w.LstStudenInformation->topLevelItem(1)->text(twin.nameCell);
    env.desktop.answers.push_back(Answer::Yes);
    explorer::clickButton(w.Toolbar1, QString::fromLatin1(twin.deleteButton));

    EXPECT_EQ(rows(), 1);
    // What is listed is what is stored: a deleted row can no longer be opened.
    EXPECT_EQ(explorer::column(w.LstStudenInformation, twin.nameCell), QStringList({kept}));
    EXPECT_EQ(w.LblMemberInformation->text(), QString::fromLatin1(twin.information) + QStringLiteral("1"));
    EXPECT_EQ(explorer::letter(w.TreClassView, QStringLiteral("D"))->text(0), QStringLiteral("D     (1)"));
}

TEST_P(ExplorerTwins, NamesLedByAnAccentOrABlankAreCountedListedSortedAndDeletedUnderTheirLetter)
{
    const Twin& twin = GetParam();
    for (const char* name : {"Dance", "D\u00e9rby", " debate", "\u0110akovo"}) add(QString::fromUtf8(name));
    const Controls w = twin.open(env.mainWindow());
    ASSERT_NE(w.TreClassView, nullptr);
    EXPECT_EQ(explorer::letter(w.TreClassView, QStringLiteral("D"))->text(0), QStringLiteral("D     (4)"));
    EXPECT_TRUE(w.LblMemberListing->text().endsWith(QStringLiteral(" - 4 (Click to Refresh)")))
        << w.LblMemberListing->text().toStdString();

    explorer::clickLetter(w.TreClassView, QStringLiteral("D"));
    const QString header = w.LstStudenInformation->headerItem()->text(twin.nameCell);
    explorer::clickHeader(w.LstStudenInformation, header);
    // In the order of the names' letters, the blank and the accents aside.
    EXPECT_EQ(explorer::column(w.LstStudenInformation, twin.nameCell),
              QStringList({"\u0110akovo", "Dance", " debate", "D\u00e9rby"}));
    EXPECT_EQ(w.LblMemberInformation->text(),
              QString::fromLatin1(twin.information) + QStringLiteral("4 : Currently the list is sorted by the field ")
                  + header + QStringLiteral(" in ascending order"));

    explorer::clickRow(w.LstStudenInformation, 0);
    explorer::clickRow(w.LstStudenInformation, 2, Qt::ControlModifier);
    env.desktop.answers.push_back(Answer::Yes);
    explorer::clickButton(w.Toolbar1, QString::fromLatin1(twin.deleteButton));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(explorer::column(w.LstStudenInformation, twin.nameCell), QStringList({"Dance", "D\u00e9rby"}));
    EXPECT_EQ(explorer::letter(w.TreClassView, QStringLiteral("D"))->text(0), QStringLiteral("D     (2)"));
    EXPECT_EQ(env.desktop.messages.size(), 1u);
}

TEST_P(ExplorerTwins, HeaderClicksToggleTheOrderAndItCarriesToOtherLetters)
{
    const Twin& twin = GetParam();
    const SortWalk& walk = twin.sortWalk;
    for (const auto& [name, more] : walk.rows) add(QString::fromUtf8(name), more);
    const Controls w = twin.open(env.mainWindow());
    ASSERT_NE(w.TreClassView, nullptr);
    const QString information = QString::fromLatin1(twin.information);
    auto names = [&] { return explorer::column(w.LstStudenInformation, twin.nameCell); };

    if (walk.headerBeforeLetter) {
        // A click without a letter only chooses the order.
        explorer::clickHeader(w.LstStudenInformation, QString::fromLatin1(walk.headerBeforeLetter));
        EXPECT_EQ(w.LblMemberInformation->text(), information.chopped(3));
        EXPECT_EQ(w.LstStudenInformation->topLevelItemCount(), 0);
    }
    explorer::clickLetter(w.TreClassView, QString::fromLatin1(walk.letter));
    if (walk.headerBeforeLetter) {
        EXPECT_EQ(names(), walk.listedFirst);
        EXPECT_EQ(w.LblMemberInformation->text(), information + QString::number(walk.listedFirst.size()));
    }

    for (const SortStep& step : walk.steps) {
        SCOPED_TRACE(std::string(step.header) + " " + step.order);
        explorer::clickHeader(w.LstStudenInformation, QString::fromLatin1(step.header));
        EXPECT_EQ(names(), step.names);
        EXPECT_EQ(w.LblMemberInformation->text(),
                  information + QString::number(step.names.size())
                      + QStringLiteral(" : Currently the list is sorted by the field %1 in %2 order")
                            .arg(QString::fromLatin1(step.header), QString::fromLatin1(step.order)));
    }

    // Another letter comes in the order last chosen, under its count alone.
    for (const char* header : walk.headersAfter) explorer::clickHeader(w.LstStudenInformation, QString::fromLatin1(header));
    explorer::clickLetter(w.TreClassView, QString::fromLatin1(walk.otherLetter));
    EXPECT_EQ(names(), walk.otherNames);
    EXPECT_EQ(w.LblMemberInformation->text(), information + QString::number(walk.otherNames.size()));
    EXPECT_TRUE(env.desktop.messages.empty());
}

// Enter with no row chosen says so once: the release of the Enter that
// closes the message is not taken for another Enter on the list.
TEST_P(ExplorerTwins, TheKeyThatClosesAMessageIsNotTakenForAnotherCommand)
{
    const Twin& twin = GetParam();
    add(QStringLiteral("Dance"));
    const Controls w = twin.open(env.mainWindow());
    ASSERT_NE(w.TreClassView, nullptr);
    explorer::clickLetter(w.TreClassView, QStringLiteral("D"));
    w.LstStudenInformation->clearSelection();
    w.LstStudenInformation->setFocus();
    QTest::keyClick(w.LstStudenInformation, Qt::Key_Return);
    EXPECT_EQ(env.desktop.messages.size(), 1u);
    // The box went on the press; the release comes to the list.
    QTest::keyRelease(w.LstStudenInformation, Qt::Key_Return);
    QTest::keyRelease(w.TreClassView, Qt::Key_Return);
    EXPECT_EQ(env.desktop.messages.size(), 1u);
    EXPECT_EQ(rows(), 1);
}

TEST_P(ExplorerTwins, TheBarBetweenTreeAndListShowsTheWestEastSizingArrow)
{
    const Controls w = GetParam().open(env.mainWindow());
    ASSERT_NE(w.Picture1, nullptr);
    EXPECT_EQ(w.Picture1->cursor().shape(), Qt::SizeHorCursor);
}

INSTANTIATE_TEST_SUITE_P(Both, ExplorerTwins, ::testing::ValuesIn(kTwins),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

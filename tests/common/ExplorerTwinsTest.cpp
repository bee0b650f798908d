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
};
void PrintTo(const Twin& twin, std::ostream* out) { *out << twin.name; }

const Twin kTwins[] = {
    {"MemberExplorer", [](MDIBaseForm* main) { return openThrough<FrmDataBaseExplorer>(main, "MnuExplorer"); },
     "MemberInformation", "LastName", 4, "Delete Member", "Member Information - "},
    {"EventExplorer", [](MDIBaseForm* main) { return openThrough<FrmEventExplorer>(main, "mnuEventExplorer"); },
     "EventInformation", "EventName", 2, "Delete Event", "Event Information - "},
};

class ExplorerTwins : public EnvTest, public ::testing::WithParamInterface<Twin> {
protected:
    void add(const QString& name)
    {
        env.insert(QString::fromLatin1(GetParam().table), {{QString::fromLatin1(GetParam().nameColumn), name}});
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
    EXPECT_EQ(explorer::column(w.LstStudenInformation, twin.nameCell),
              QStringList({" debate", "Dance", "D\u00e9rby", "\u0110akovo"}));
    EXPECT_EQ(w.LblMemberInformation->text(),
              QString::fromLatin1(twin.information) + QStringLiteral("4 : Currently the list is sorted by the field ")
                  + header + QStringLiteral(" in ascending order"));

    explorer::clickRow(w.LstStudenInformation, 0);
    explorer::clickRow(w.LstStudenInformation, 3, Qt::ControlModifier);
    env.desktop.answers.push_back(Answer::Yes);
    explorer::clickButton(w.Toolbar1, QString::fromLatin1(twin.deleteButton));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(explorer::column(w.LstStudenInformation, twin.nameCell), QStringList({"Dance", "D\u00e9rby"}));
    EXPECT_EQ(explorer::letter(w.TreClassView, QStringLiteral("D"))->text(0), QStringLiteral("D     (2)"));
    EXPECT_EQ(env.desktop.messages.size(), 1u);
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

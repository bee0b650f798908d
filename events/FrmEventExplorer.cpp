#include "events/FrmEventExplorer.h"

#include "common/Artwork.h"
#include "common/BusyCursor.h"
#include "common/CLsDataBaseConnection.h"
#include "common/Letters.h"
#include "common/Module1.h"
#include "db/Sql.h"
#include "events/FrmAddEvent.h"
#include "events/Log.h"
#include "events/Statements.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QLabel>
#include <QTreeWidget>
#include <cmath>
#include <memory>

using namespace common::explorer;
namespace letters = common::letters;
namespace statements = events::statements;

namespace {

// The names filed under the letters: those of the active events.
const letters::NameColumn kEventNames{"EventInformation", "EventIdentification", "EventName", "Active = 1"};

const QString kDeleteEvent = QStringLiteral("Delete Event");

// The cells of a row, in column order.
enum Cell { Id, DateAdded, Name, Description, StartDate, StartTime, StartAmPm, EndDate, EndTime, EndAmPm };

// The frame around the client area at design, in twips.
constexpr double kDesignFrameWidth = 140;
constexpr double kDesignFrameHeight = 355;

double toTwips(int pixels) { return platform::pixelsToTwips(pixels); }

} // namespace

FrmEventExplorer::FrmEventExplorer(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("FrmEventExplorer"));
    setWindowTitle(QStringLiteral("Corvane Event Explorer"));
    setWindowIcon(common::artwork::windowIcon());
    setSizeTwips(13470, 8580, Measure::Inside);

    buildPanes(*this, this, {.width = 13470,
                                .height = 8580,
                                .listWidth = 10815,
                                .deleteButton = kDeleteEvent,
                                .deleteTip = QStringLiteral("Delete the selected events"),
                                .listingCaption = QStringLiteral("Events (Click to Refresh)"),
                                .informationCaption = QStringLiteral("Event Information")});
    connectPanes(*this, {
        .refresh = [this] { LblMemberListing_Click(); },
        .letterChosen = [this] { TreClassView_Click(); },
        .splitterMoved = [this](Qt::MouseButtons buttons, double x) { Picture1_MouseMove(buttons, x); },
        .headerClicked = [this](int column) { LstStudenInformation_ColumnClick(column); },
        .listKeyUp = [this](int key) { LstStudenInformation_KeyUp(key); },
        .rowDoubleClicked = [this](QTreeWidgetItem* row) { LstStudenInformation_DblClick(row); },
        .buttonClicked = [this](const QString& description) { Toolbar1_ButtonClick(description); },
    });
}

FrmEventExplorer::~FrmEventExplorer() = default;

QSizeF FrmEventExplorer::outerSizeTwips() const
{
    return {toTwips(width()) + kDesignFrameWidth, toTwips(height()) + kDesignFrameHeight};
}

void FrmEventExplorer::load()
{
    {
        common::BusyCursor wait;
        LoadEventTree();
        LoadEventColumns();
    }
    StatusBar1->start();
}

// ---------------------------------------------------------------- layout

void FrmEventExplorer::resizeEvent(QResizeEvent* event)
{
    common::ChildForm::resizeEvent(event);
    dockBars(*this, this);
    Form_Resize();
}

void FrmEventExplorer::Form_Resize()
{
    // The tree and the list fill the height between the labels and the
    // status bar, the list and its label the width right of the bar.
    const QSizeF outer = outerSizeTwips();
    const double treeHeight = std::abs(outer.height() - 1720);
    setHeight(TreClassView, treeHeight);
    setHeight(Picture1, treeHeight + 425);
    const double listLeft = toTwips(LstStudenInformation->x());
    const double informationWidth = std::abs(outer.width() - (listLeft + 200));
    setLeftWidth(LblMemberInformation, listLeft, informationWidth);
    setLeftWidth(LblMemberListing, toTwips(LblMemberListing->x()), toTwips(TreClassView->width()));
    setHeight(LstStudenInformation, std::abs(outer.height() - 1720));
    setLeftWidth(LstStudenInformation, listLeft, informationWidth);
    StatusBar1->setPanelWidth(platform::twipsToPixels(outer.width() / 5));
    Module1::FirstResizeDone = true;
}

void FrmEventExplorer::Picture1_MouseMove(Qt::MouseButtons buttons, double xTwips)
{
    platform::silently(lcEvents(), [&] { dragSplitter(*this, buttons, xTwips, outerSizeTwips().width()); });
}

// ---------------------------------------------------------------- letter tree

void FrmEventExplorer::LoadEventTree()
{
    // A failure ends the build silently: the letters counted so far stay,
    // and the label keeps its caption.
    platform::silently(lcEvents(), [this] {
        const qint64 total =
            addLetterCounts(TreClassView, newLetters(TreClassView), kEventNames, statements::eventsUnder);
        setListingCaption(LblMemberListing,
                          QStringLiteral("Events - ") + QString::number(total) + QStringLiteral(" (Click to Refresh)"));
    });
}

void FrmEventExplorer::rebuildTree()
{
    TreClassView->clear();
    LoadEventTree();
}

void FrmEventExplorer::LblMemberListing_Click() { rebuildTree(); }

void FrmEventExplorer::TreClassView_Click()
{
    const QTreeWidgetItem* node = selectedNode(TreClassView);
    if (!node) return;
    setWindowTitle(QStringLiteral("Event Explorer : All event starting with \"") + node->data(0, kTagRole).toString()
                   + QStringLiteral("\" are displayed."));
    m_listOrder.letterChosen(node);
    LoadEventList();
}

// ---------------------------------------------------------------- event list

void FrmEventExplorer::LoadEventColumns()
{
    setColumns(LstStudenInformation, statements::kEventListColumns);
}

void FrmEventExplorer::LoadEventList()
{
    // A failure ends the load silently; the list keeps what it showed.
    platform::silently(lcEvents(), [this] {
        const QTreeWidgetItem* node = selectedNode(TreClassView);
        const QString prefix = node ? node->data(0, kTagRole).toString() : QString();
        if (prefix.isEmpty()) return;
        // The events under the prefix: those its LIKE finds, and the few
        // whose names a LIKE cannot judge.
        const QList<qint64> missed = letters::missedUnder(kEventNames, prefix);
        CLsDataBaseConnection data;
        db::Recordset rs =
            data.CreateRecordset(statements::eventList(prefix, missed, m_listOrder.sortClause()));
        fillList(LstStudenInformation, rs, statements::kEventListColumns);
        rs.close();
        data.DbClose();
    });
}

void FrmEventExplorer::LstStudenInformation_ColumnClick(int column)
{
    platform::silently(lcEvents(), [this, column] {
        if (m_listOrder.headerClicked(column)) LoadEventList();
    });
}

void FrmEventExplorer::Toolbar1_ButtonClick(const QString& description)
{
    if (description != kDeleteEvent) return;
    platform::guarded(this, QStringLiteral("The selected events could not be deleted."),
                      [this] { DeleteSelectedEvents(); });
}

void FrmEventExplorer::DeleteSelectedEvents()
{
    if (!deleteSelectedRows(this, LstStudenInformation, QStringLiteral("event"),
                            QStringLiteral("You are about to delete the selected event\r\nDo you want to proceed?"),
                            statements::eventDelete,
                            QStringLiteral("The event key")))
        return;
    LoadEventList();
    rebuildTree();
    m_listOrder.rowsDeleted();
}

void FrmEventExplorer::LstStudenInformation_KeyUp(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    platform::openingWindows(this, lcEvents(), [this] {
        forEachSelectedRow(this, LstStudenInformation, QStringLiteral("event"),
                           [this](const QTreeWidgetItem* row) { openEvent(row); });
    });
}

void FrmEventExplorer::LstStudenInformation_DblClick(QTreeWidgetItem* row)
{
    if (!row || LstStudenInformation->topLevelItemCount() == 0) return;
    platform::guarded(this, QStringLiteral("The event could not be opened."), [this, row] { openEvent(row); });
}

void FrmEventExplorer::openEvent(const QTreeWidgetItem* row)
{
    const QString key = db::wholeNumber(row->text(Id), QStringLiteral("The event key"));
    auto event = std::make_unique<FrmAddEvent>();
    // The caption loads the window's defaults, which the row's values replace.
    event->setCaption(QStringLiteral("Corvane Event Information : ") + row->text(Name) + QStringLiteral(" ")
                      + row->text(StartDate) + QStringLiteral(" - ") + row->text(EndDate));
    event->tag = row->text(DateAdded);
    event->EventId = key;
    // The row's cells, each found by the column it shows.
    event->showStored([row](const QString& column) {
        for (int cell = 0; cell < int(std::size(statements::kEventListColumns)); ++cell)
            if (column == QLatin1String(statements::kEventListColumns[cell].field)) return row->text(cell);
        return QString();
    });
    common::showNew(std::move(event));
}

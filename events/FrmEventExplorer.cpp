#include "events/FrmEventExplorer.h"

#include "common/Module1.h"
#include "db/Sql.h"
#include "events/FrmAddEvent.h"
#include "events/Log.h"
#include "events/Statements.h"
#include "platform/Platform.h"

#include <QLabel>
#include <QTreeWidget>
#include <cmath>
#include <memory>

using namespace common::explorer;
namespace statements = events::statements;

namespace {

// The cells of a row, in column order.
enum Cell { Id, DateAdded, Name, Description, StartDate, StartTime, StartAmPm, EndDate, EndTime, EndAmPm };

// A fresh event window filled from the row, shown.
void openEvent(const QTreeWidgetItem* row)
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

// The frame around the client area at design, in twips.
constexpr double kDesignFrameWidth = 140;
constexpr double kDesignFrameHeight = 355;

double toTwips(int pixels) { return platform::pixelsToTwips(pixels); }

// The tree and the list of events fail silently: the letters and rows read
// so far stay.
const Table kEventExplorer{
    .noun = "Event", .nouns = "Events", .size = {13470, 8580, 10815}, .quietLoads = true,
    .letterCaption = "Event Explorer : All event starting with \"%1\" are displayed.",
    .deleteQuestion = "You are about to delete the selected event\r\nDo you want to proceed?",
    .statements = statements::kExplorer, .open = openEvent, .log = lcEvents};

} // namespace

FrmEventExplorer::FrmEventExplorer(QWidget* parent) : common::ExplorerForm(kEventExplorer, parent)
{
    setObjectName(QStringLiteral("FrmEventExplorer"));
}

QSizeF FrmEventExplorer::outerSizeTwips() const
{
    return {toTwips(width()) + kDesignFrameWidth, toTwips(height()) + kDesignFrameHeight};
}

double FrmEventExplorer::outerWidthTwips() const { return outerSizeTwips().width(); }

void FrmEventExplorer::layOutPanes()
{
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

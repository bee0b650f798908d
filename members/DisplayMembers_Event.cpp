#include "members/DisplayMembers.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/EditedRow.h"
#include "common/ListTabs.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "members/Log.h"
#include "members/Statements.h"
#include "platform/Guard.h"

#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace common::controls;
using namespace common::tabs;

// The Event tab: the events assigned to the member, with when they actually
// took place. The event is picked by name from every event there is; the
// assignment keeps a copy of the name, so renaming or deleting the event
// later leaves it as it was. The save button's tag holds the key of the
// assignment being edited. An edit writes only what was changed since the
// row was listed; a name that is no longer an event's is shown as an entry
// of its own and kept. A name is written (assigned, or picked in an edit)
// only while an event has it.

namespace {

// The name chosen in the pick-list; empty when none is chosen.
QString chosenEvent(const QListWidget* list)
{
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

// Whether an event has this name (without regard to case), asked on the
// connection that is about to write it.
bool eventNamed(db::Connection& connection, const QString& name)
{
    return !connection.query(members::statements::kEventNamed, {name}).eof();
}

QString eventNotFoundText(const QString& name)
{
    return QStringLiteral("The event \"%1\" was not found in the database, so nothing was saved.").arg(name);
}

// The event name's field of the edited row.
constexpr int kEventNameField = 0;

// The list's columns, cell by cell.
const QStringList kEventCells = {QStringLiteral("EventMemberInfoId"),    QStringLiteral("EventName"),
                                 QStringLiteral("EventActualStartTime"), QStringLiteral("EventActualEndTime"),
                                 QStringLiteral("EventActualDate"),      QStringLiteral("EventComments")};

} // namespace

void DisplayMembers::buildEventTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    fraEvent = frame(page, QStringLiteral("fraEvent"), QStringLiteral("Member's Events"));
    pageLayout->addWidget(fraEvent);

    lstEvent = reportList(fraEvent, QStringLiteral("lstEvent"));
    setColumns(lstEvent, {QStringLiteral("Event Id"), QStringLiteral("Event Name"), QStringLiteral("Acutal Time Started"),
                          QStringLiteral("Actual Time Finished"), QStringLiteral("Actual Date"),
                          QStringLiteral("Event Comment")});

    lblEventSelect = label(fraEvent, QStringLiteral("lblEventSelect"), QStringLiteral("Event"));
    lstEventSelect = new QListWidget(fraEvent);
    lstEventSelect->setObjectName(QStringLiteral("lstEventSelect"));
    lstEventSelect->setSelectionMode(QAbstractItemView::SingleSelection);
    lblEventSelect->setBuddy(lstEventSelect);
    auto pair = [this](QLabel*& caption, const char* labelName, const QString& text, QLineEdit*& box,
                       const char* boxName) {
        caption = label(fraEvent, QLatin1String(labelName), text);
        box = textBox(fraEvent, QLatin1String(boxName));
        caption->setBuddy(box);
    };
    pair(lblEventActualTimeStarted, "lblEventActualTimeStarted", QStringLiteral("Actual Time Started"),
         txtEventActualTimeStarted, "txtEventActualTimeStarted");
    pair(lblEventActualTimeFinished, "lblEventActualTimeFinished", QStringLiteral("Actual Time FInished"),
         txtEventActualTimeFinished, "txtEventActualTimeFinished");
    pair(LblEventActualDate, "LblEventActualDate", QStringLiteral("Actual Date"), txtEventActualDate,
         "txtEventActualDate");
    pair(lblEventComments, "lblEventComments", QStringLiteral("Comments"), txtEventComments, "txtEventComments");

    butAssignEvent = button(fraEvent, QStringLiteral("butAssignEvent"), QStringLiteral("Assign an Event"));
    CmdEventSave = button(fraEvent, QStringLiteral("CmdEventSave"), QStringLiteral("Save"));
    cmdEventCancel = button(fraEvent, QStringLiteral("cmdEventCancel"), QStringLiteral("Cancel"));
    butCloseEvent = closeButton(fraEvent, QStringLiteral("butCloseEvent"));

    // Entry area: the pick-list on the left, the actual times and date on
    // the right, the comments across.
    auto* pick = new QVBoxLayout;
    pick->addWidget(lblEventSelect);
    pick->addWidget(lstEventSelect, 1);
    auto* actual = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lblEventActualTimeStarted, txtEventActualTimeStarted,
                                                       lblEventActualTimeFinished, txtEventActualTimeFinished,
                                                       LblEventActualDate, txtEventActualDate})
        actual->addWidget(w);
    actual->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(pick, 3);
    columns->addSpacing(12);
    columns->addLayout(actual, 2);

    auto* layout = new QVBoxLayout(fraEvent);
    layout->addWidget(lstEvent, 1);
    // No stretch here: in list mode the hidden entry area must take no room;
    // in entry mode the pick-list grows into the list's place by itself.
    layout->addLayout(columns);
    layout->addWidget(lblEventComments);
    layout->addWidget(txtEventComments);
    layout->addWidget(commandRow(fraEvent, {butAssignEvent, CmdEventSave, cmdEventCancel, butCloseEvent}));

    mnuEventsOptions = popupMenu(this, QStringLiteral("mnuEventsOptions"), QStringLiteral("Event Options"));
    mnuEditEvent = menuEntry(mnuEventsOptions, QStringLiteral("mnuEditEvent"), QStringLiteral("Edit"));
    menuSeparator(mnuEventsOptions, QStringLiteral("mnuEventsSep"));
    mnuDeleteEvent = menuEntry(mnuEventsOptions, QStringLiteral("mnuDeleteEvent"), QStringLiteral("Delete"));
    attachPopup(lstEvent, mnuEventsOptions);

    connect(butAssignEvent, &QPushButton::clicked, this, &DisplayMembers::showEventEntry);
    connect(CmdEventSave, &QPushButton::clicked, this, &DisplayMembers::CmdEventSave_Click);
    connect(cmdEventCancel, &QPushButton::clicked, this, &DisplayMembers::showEventList);
    connect(mnuEditEvent, &QAction::triggered, this, &DisplayMembers::mnuEditEvent_Click);
    connect(mnuDeleteEvent, &QAction::triggered, this, &DisplayMembers::mnuDeleteEvent_Click);

    // Event names compare without regard to case, as names do everywhere.
    using common::EditedRow;
    m_eventRow = std::make_unique<EditedRow>(std::vector<EditedRow::Field>{
        EditedRow::list(kEventCells[1], QStringLiteral("Event"), lstEventSelect, true),
        EditedRow::box(kEventCells[2], QStringLiteral("Actual Time Started"), txtEventActualTimeStarted),
        EditedRow::box(kEventCells[3], QStringLiteral("Actual Time Finished"), txtEventActualTimeFinished),
        EditedRow::box(kEventCells[4], QStringLiteral("Actual Date"), txtEventActualDate),
        EditedRow::box(kEventCells[5], QStringLiteral("Comments"), txtEventComments)});

    showEventList();
}

void DisplayMembers::FillEventLists()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(members::statements::kEvents);
    QStringList names;
    for (; !rs.eof(); rs.moveNext()) {
        // An event without a name could never be saved as a pick.
        if (!rs.isNull(QStringLiteral("EventName"))) names << rs.text(QStringLiteral("EventName"));
    }
    data.DbClose();
    // Names compare without regard to case or trailing blanks: events whose
    // names differ only so are offered once. Read again while a row is
    // edited, the list still offers the row's stored name, once.
    common::EditedRow::renewEntries(lstEventSelect, common::EditedRow::distinctEntries(names, true), true);
}

void DisplayMembers::LoadMemberEventList()
{
    lstEvent->clear();
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(members::statements::memberEvents(MemberId));
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant key = rs.value(QStringLiteral("EventMemberInfoId"));
        addRow(lstEvent,
               {key.toString(), rs.text(QStringLiteral("EventName")),
                rs.text(QStringLiteral("EventActualStartTime")), rs.text(QStringLiteral("EventActualEndTime")),
                rs.text(QStringLiteral("EventActualDate")), rs.text(QStringLiteral("EventComments"))},
               key);
    }
    data.DbClose();
}

void DisplayMembers::showEventEntry()
{
    setShown({lstEvent, butAssignEvent, butCloseEvent}, false);
    setShown({lblEventSelect, lstEventSelect, lblEventActualTimeStarted, txtEventActualTimeStarted,
              lblEventActualTimeFinished, txtEventActualTimeFinished, LblEventActualDate, txtEventActualDate,
              lblEventComments, txtEventComments, CmdEventSave, cmdEventCancel},
             true);
    lstEventSelect->setFocus();
}

void DisplayMembers::showEventList()
{
    setShown({lblEventSelect, lstEventSelect, lblEventActualTimeStarted, txtEventActualTimeStarted,
              lblEventActualTimeFinished, txtEventActualTimeFinished, LblEventActualDate, txtEventActualDate,
              lblEventComments, txtEventComments, CmdEventSave, cmdEventCancel},
             false);
    for (QLineEdit* box : {txtEventActualTimeStarted, txtEventActualTimeFinished, txtEventActualDate, txtEventComments})
        box->clear();
    // A name shown only for the row that was edited is no pick for another.
    common::EditedRow::dropStoredOnly(lstEventSelect);
    setShown({lstEvent, butAssignEvent, butCloseEvent}, true);
    setControlTag(CmdEventSave, QString());
}

common::tabs::ListedRows DisplayMembers::eventRows()
{
    return {lstEvent, QStringLiteral("event"), [this] { LoadMemberEventList(); },
            QStringLiteral("The member's events could not be loaded.")};
}

void DisplayMembers::mnuEditEvent_Click()
{
    editSelectedRow(this, lcMembers(),
                    {eventRows(), QStringLiteral("EventMemberInfo"), QStringLiteral("EventMemberInfoId"),
                     m_eventRow.get(), kEventCells, CmdEventSave, [this] { showEventEntry(); }});
}

void DisplayMembers::CmdEventSave_Click()
{
    const bool saved = attempt(this, lcMembers(), QStringLiteral("The event could not be saved."), [this] {
        const QString name = chosenEvent(lstEventSelect);
        if (name.isEmpty()) {
            refuseInput(this, QStringLiteral("Invalid event name"));
            return false;
        }
        // The name is written only while an event has it, checked in the
        // save's transaction. When none has, nothing is written, the entry
        // area keeps what was typed, and the pick-list offers the events
        // there are now.
        const NamedRow event{[name](db::Connection& connection) { return eventNamed(connection, name); },
                             [this, name] {
                                 platform::message(this, eventNotFoundText(name), platform::kProductName,
                                                   platform::Buttons::Ok, platform::Icon::Warning);
                                 platform::guarded(this, lcMembers(),
                                                   QStringLiteral("The list of events could not be loaded."),
                                                   [this] { FillEventLists(); });
                             }};
        const QString key = controlTag(CmdEventSave);
        if (!key.isEmpty()) {
            // An edit that keeps the row's name writes no name: a row whose
            // event is gone since is still saved with the name it has.
            const std::vector<int> changed = m_eventRow->changed();
            const bool nameWritten = std::find(changed.begin(), changed.end(), kEventNameField) != changed.end();
            const qlonglong row = db::wholeNumber(key, QStringLiteral("The event key")).toLongLong();
            return saveListRow({m_eventRow.get(), QStringLiteral("the assigned event"),
                                QStringLiteral("EventMemberInfo"), {{QStringLiteral("EventMemberInfoId"), row}}, {}},
                               QStringLiteral("This assigned event was not found in the database, so nothing was saved."),
                               nameWritten ? event : NamedRow{});
        }
        const members::statements::AssignedEvent assigned{name, txtEventActualTimeStarted->text(),
                                                          txtEventActualTimeFinished->text(),
                                                          txtEventActualDate->text(), txtEventComments->text()};
        return insertUnderMember(members::statements::memberEventInsert(MemberId, assigned), event);
    });
    if (!saved) return;
    showEventList();
    platform::guarded(this, lcMembers(), QStringLiteral("The member's events could not be loaded."),
                      [this] { LoadMemberEventList(); });
}

void DisplayMembers::mnuDeleteEvent_Click()
{
    // "Event deleted" comes first: while it shows, the list still holds the row.
    RowDelete command{eventRows(), members::statements::memberEventDelete, QStringLiteral("Event deleted")};
    command.tellBeforeReload = true;
    deleteSelectedRow(this, lcMembers(), command);
}

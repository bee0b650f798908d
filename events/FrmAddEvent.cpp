/*
 * Builds the fixed-size window for entering or editing one event, fills in defaults, and writes
 * the typed values to the database. The constructor places the controls, sets the tab order and
 * maps each stored column to its control. load() fills in the current times and today's date, and
 * showStored() fills the controls from a stored row instead. Save inserts a new event when EventId
 * is empty and otherwise updates the stored row with that key. The date boxes are read-only and
 * are filled through the calendar window opened by the "..." buttons. A single default window is
 * shared through g_default until it is closed.
 */
#include "events/FrmAddEvent.h"

#include "common/Controls.h"
#include "common/Database.h"
#include "common/EditedRow.h"
#include "db/DateTime.h"
#include "db/Sql.h"
#include "events/FrmEventCalendar.h"
#include "events/Log.h"
#include "events/Statements.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QPointer>
#include <algorithm>

using namespace common::controls;

namespace {

// A QPointer becomes null by itself when the window is destroyed, so defaultInstance() never hands
// out a deleted window even if closeEvent did not clear it.
QPointer<FrmAddEvent> g_default;

// A time of day as the window writes it: hour and minute without leading
// zeros ("9:5", "14:30").
QString hourMinute(const QTime& time)
{
    return QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute());
}

} // namespace

// The window is made without a parent on the first call and again whenever the previous one was
// closed or destroyed; until then every call returns the same window, typing included.
FrmAddEvent* FrmAddEvent::defaultInstance()
{
    if (!g_default) g_default = new FrmAddEvent;
    return g_default;
}

FrmAddEvent::FrmAddEvent(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("FrmAddEvent"));
    setWindowTitle(QStringLiteral("Corvane Add Event"));
    setSizeTwips(8280, 4725, Measure::Inside, Sizing::Fixed);

    Frame1 = frame(this, QStringLiteral("Frame1"), QStringLiteral("Event Information"));
    platform::placeTwips(Frame1, 60, 60, 8175, 4635);

    lblEventName = label(Frame1, QStringLiteral("lblEventName"), QStringLiteral("Event Name"));
    txtEventName = textBox(Frame1, QStringLiteral("txtEventName"));
    lblEventDescription = label(Frame1, QStringLiteral("lblEventDescription"), QStringLiteral("Description"));
    txtEventDescription = multiLineBox(Frame1, QStringLiteral("txtEventDescription"));
    lblEventStartDate = label(Frame1, QStringLiteral("lblEventStartDate"), QStringLiteral("Start Date"));
    txtEventStartDate = textBox(Frame1, QStringLiteral("txtEventStartDate"));
    txtEventEndDate = textBox(Frame1, QStringLiteral("txtEventEndDate"));
    lblEndDate = label(Frame1, QStringLiteral("lblEndDate"), QStringLiteral("End Date"));
    lblEventStartTime = label(Frame1, QStringLiteral("lblEventStartTime"), QStringLiteral("Start Time"));
    txtEventStartTime = textBox(Frame1, QStringLiteral("txtEventStartTime"));
    lblEventEndTime = label(Frame1, QStringLiteral("lblEventEndTime"), QStringLiteral("End Time"));
    txtEventEndTime = textBox(Frame1, QStringLiteral("txtEventEndTime"));
    cmdStartDate = button(Frame1, QStringLiteral("cmdStartDate"), QStringLiteral("..."));
    cmdEndDate = button(Frame1, QStringLiteral("cmdEndDate"), QStringLiteral("..."));
    cmdSave = button(Frame1, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    CmdClose = button(Frame1, QStringLiteral("CmdClose"), QStringLiteral("Close"));
    const QStringList amPm = {QStringLiteral("AM"), QStringLiteral("PM")};
    lstStartTime = oneLineList(Frame1, QStringLiteral("lstStartTime"), amPm);
    lstEndTime = oneLineList(Frame1, QStringLiteral("lstEndTime"), amPm);

    // Left, top, width and height in twips within the frame.
    const struct {
        QWidget* control;
        double left, top, width, height;
    } places[] = {
        {lblEventName, 180, 240, 2115, 330},        {txtEventName, 180, 480, 4155, 325},
        {lblEventDescription, 180, 1260, 2115, 270}, {txtEventDescription, 180, 1500, 7815, 2535},
        {lblEventStartDate, 4560, 240, 1515, 330},  {txtEventStartDate, 4560, 480, 1455, 325},
        {txtEventEndDate, 4560, 1080, 1455, 325},   {lblEndDate, 4560, 840, 1755, 330},
        {lblEventStartTime, 6540, 240, 915, 330},   {txtEventStartTime, 6540, 480, 795, 325},
        {lblEventEndTime, 6540, 840, 1095, 330},    {txtEventEndTime, 6540, 1080, 795, 325},
        {cmdStartDate, 6060, 480, 375, 375},        {cmdEndDate, 6060, 1080, 375, 375},
        {cmdSave, 2453, 4140, 1515, 375},           {CmdClose, 4433, 4140, 1395, 375},
        {lstStartTime, 7440, 480, 615, 255},        {lstEndTime, 7380, 1080, 675, 255},
    };
    // Each control is placed relative to Frame1, not to the window, so the frame's own 60-twip
    // offset adds to every position.
    for (const auto& p : places) platform::placeTwips(p.control, p.left, p.top, p.width, p.height);

    // The desktop's font may need more room than the design gives: no
    // caption is clipped, and the Am/Pm lists get the size the style needs
    // to show "AM" or "PM", staying inside the frame.
    for (QLabel* caption : Frame1->findChildren<QLabel*>())
        caption->resize(std::max(caption->width(), caption->sizeHint().width()), caption->height());
    // A list that grows is kept 60 twips inside the frame's right edge, the same margin the frame
    // has in the window. If its new right edge passes that point, the list is shifted left rather
    // than shrunk, so it keeps the size its text needs.
    for (QComboBox* list : {lstStartTime, lstEndTime}) {
        QRect r = list->geometry();
        r.setSize(r.size().expandedTo(list->sizeHint()));
        const int right = Frame1->width() - platform::twipsToPixels(60);
        if (r.right() > right) r.moveRight(right);
        list->setGeometry(r);
    }

    // The dates are picked from the calendar only.
    txtEventStartDate->setReadOnly(true);
    txtEventEndDate->setReadOnly(true);
    lblEventName->setBuddy(txtEventName);
    lblEventDescription->setBuddy(txtEventDescription);
    lblEventStartTime->setBuddy(txtEventStartTime);
    lblEventEndTime->setBuddy(txtEventEndTime);

    chainTabOrder({txtEventName, txtEventDescription, txtEventStartDate, txtEventEndDate,
                   txtEventStartTime, txtEventEndTime, cmdStartDate, cmdEndDate,
                   cmdSave, CmdClose, lstStartTime, lstEndTime});

    using common::EditedRow;
    // Each field pairs a column of the stored event with a readable name and the control that
    // shows it. showStored() fills the controls through this list, and updateEvent() saves through
    // it, so a new column needs an entry here to be shown or updated.
    m_event = std::make_unique<EditedRow>(std::vector<EditedRow::Field>{
        EditedRow::box(QStringLiteral("EventName"), QStringLiteral("Event Name"), txtEventName),
        EditedRow::box(QStringLiteral("EventDescription"), QStringLiteral("Description"), txtEventDescription),
        EditedRow::box(QStringLiteral("EventStartTime"), QStringLiteral("Start Time"), txtEventStartTime),
        EditedRow::box(QStringLiteral("EventEndTime"), QStringLiteral("End Time"), txtEventEndTime),
        EditedRow::box(QStringLiteral("EventStartDate"), QStringLiteral("Start Date"), txtEventStartDate),
        EditedRow::box(QStringLiteral("EventEndDate"), QStringLiteral("End Date"), txtEventEndDate),
        EditedRow::list(QStringLiteral("EventStartTimeAmPm"), QStringLiteral("Start Am/Pm"), lstStartTime),
        EditedRow::list(QStringLiteral("EventEndTimeAmPm"), QStringLiteral("End Am/Pm"), lstEndTime)});

    connect(cmdSave, &QPushButton::clicked, this, &FrmAddEvent::cmdSave_Click);
    connect(CmdClose, &QPushButton::clicked, this, &FrmAddEvent::closeForm);
    connect(cmdStartDate, &QPushButton::clicked, this,
            [this] { openCalendar(txtEventStartDate, QStringLiteral("Event Calendar : Start Date")); });
    connect(cmdEndDate, &QPushButton::clicked, this,
            [this] { openCalendar(txtEventEndDate, QStringLiteral("Event Calendar : End Date")); });
}

FrmAddEvent::~FrmAddEvent() = default;

void FrmAddEvent::load()
{
    const QDateTime now = platform::desktop().now();
    // The end time is one hour after now: at 9:45 the boxes read "9:45" and "10:45", and at 23:30
    // the end reads "0:30". The hour is on a 0–23 clock and the AM/PM lists are left as they are.
    const QDateTime end = now.addSecs(60 * 60);
    txtEventStartTime->setText(hourMinute(now.time()));
    txtEventEndTime->setText(hourMinute(end.time()));
    // Both dates are today's, also when the hour ahead runs past midnight.
    txtEventStartDate->setText(db::shortDateText(now.date()));
    txtEventEndDate->setText(db::shortDateText(now.date()));
}

void FrmAddEvent::closeEvent(QCloseEvent* event)
{
    // The base class runs first so that isAccepted() reflects its decision; a close it refuses
    // leaves g_default pointing at this window.
    common::ChildForm::closeEvent(event);
    // A closed default window is done with: the next "New Event" makes a
    // fresh one with fresh defaults.
    if (event->isAccepted() && g_default == this) g_default = nullptr;
}

void FrmAddEvent::showStored(const std::function<QString(const QString& column)>& storedText)
{
    m_event->show(storedText);
}

void FrmAddEvent::cmdSave_Click()
{
    // This stays false when a field is empty, when the guarded call catches a failure, or when the
    // update finds no row. In each of these cases the window stays open with its typing.
    bool saved = false;
    platform::guarded(this, lcEvents(), QStringLiteral("The event could not be saved."), [&] {
        // An empty name or description is skipped silently: nothing is written and no message is
        // shown.
        if (txtEventName->text().isEmpty() || txtEventDescription->toPlainText().isEmpty()) return;
        if (EventId.isEmpty()) {
            insertEvent();
            saved = true;
        } else {
            saved = updateEvent();
        }
    });
    if (saved) closeForm();
}

void FrmAddEvent::insertEvent()
{
    // Insertion reads the controls directly rather than going through m_event; for each Am/Pm
    // list, the chosen entry's text is stored.
    common::runStatement(events::statements::eventInsert(
        {txtEventName->text(), txtEventDescription->toPlainText(), txtEventStartTime->text(), txtEventEndTime->text(),
         txtEventStartDate->text(), txtEventEndDate->text(), chosenText(lstStartTime), chosenText(lstEndTime)}));
}

bool FrmAddEvent::updateEvent()
{
    // An EventId such as " 42 " gives the key 42. A value that is not a whole number throws
    // InputError, which the guarded call in cmdSave_Click reports, and nothing is saved.
    const qlonglong key = db::wholeNumber(EventId, QStringLiteral("The event key")).toLongLong();
    // An event deleted since this window opened gets nothing written, and
    // the typing stays.
    return common::saveEditedRow(
        this,
        {m_event.get(), QStringLiteral("the event"), QStringLiteral("EventInformation"),
         {{QStringLiteral("EventIdentification"), key}}, {}},
        [this] {
            // This runs when the key matches no stored event.
            platform::warn(this, QStringLiteral("This event was not found in the database, so nothing was saved."));
        });
}

void FrmAddEvent::openCalendar(QLineEdit* dateBox, const QString& caption)
{
    platform::guarded(this, lcEvents(), QStringLiteral("The calendar could not be opened."), [&] {
        // The calendar is told which box to fill through that box's object name, and it is given
        // this window. Ownership passes to showNew, so the calendar outlives this call.
        auto calendar = std::make_unique<FrmEventCalendar>();
        calendar->setCaption(caption);
        calendar->ControlName = dateBox->objectName();
        calendar->frmEvent = this;
        common::showNew(std::move(calendar));
    });
}

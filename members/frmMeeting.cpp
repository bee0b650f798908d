/*
 * Shows one meeting note in one of two modes, chosen by AddView before load. In add mode the
 * note-type and category lists are filled from the database, and the date and start time are set
 * to now. In view mode the Event* fields set by the opener are shown read-only, with the editing
 * buttons disabled. Save checks the title, the times and the dates. It then files the note under
 * MemberId through meetingnote::file, or, with no MemberId, hands the values to frmSelectClient to
 * choose a client record; either success closes this window. Print sends the window title and the
 * text from printedText to the desktop's printer.
 */
#include "members/frmMeeting.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/EditedRow.h"
#include "common/ListTabs.h"
#include "db/DateTime.h"
#include "members/Log.h"
#include "members/MeetingNote.h"
#include "members/Statements.h"
#include "members/frmSelectClient.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace common::controls;

namespace {

// The title of the two messages that refuse a save.
const QString kRefusalTitle = QStringLiteral("Marlowen");

void refuse(QWidget* parent, const QString& text)
{
    // Both save refusals (no start time, no title) use this critical box with the same title.
    platform::message(parent, text, kRefusalTitle, platform::Buttons::Ok, platform::Icon::Critical);
}

// Fills a list box with one column of a query's rows, in the order they come,
// and selects the first entry (none when there is no row). With `onceByName`,
// texts that differ only in case or trailing blanks are one name, listed
// once.
void fillList(QListWidget* list, const db::JetSql& sql, const QString& column, bool onceByName = false)
{
    // Cleared first so that filling the list again does not repeat entries.
    list->clear();
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(sql);
    QStringList texts;
    for (; !rs.eof(); rs.moveNext()) texts << rs.text(column);
    list->addItems(onceByName ? common::EditedRow::distinctEntries(texts, true) : texts);
    // An empty result leaves nothing selected, so selectedText on that list has no entry to
    // return.
    if (list->count() > 0) list->setCurrentRow(0);
    rs.close();
    data.DbClose();
}

} // namespace

frmMeeting::frmMeeting(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("frmMeeting"));
    setWindowTitle(QStringLiteral("Corvane Note"));

    lblEventType = label(this, QStringLiteral("lblEventType"), QStringLiteral("Note Type"));
    lstEventType = listBox(this, QStringLiteral("lstEventType"));
    lblCategory = label(this, QStringLiteral("lblCategory"), QStringLiteral("Note Category"));
    lstCategory = listBox(this, QStringLiteral("lstCategory"));
    lblEventDate = label(this, QStringLiteral("lblEventDate"), QStringLiteral("Note Date"));
    txtEventDate = textBox(this, QStringLiteral("txtEventDate"));
    lblEventPurpose = label(this, QStringLiteral("lblEventPurpose"), QStringLiteral("Note Title"));
    txtEventPurpose = textBox(this, QStringLiteral("txtEventPurpose"));
    lblEventStartTime = label(this, QStringLiteral("lblEventStartTime"), QStringLiteral("Start Time"));
    txtEventStartTime = textBox(this, QStringLiteral("txtEventStartTime"));
    cmdStartTime = button(this, QStringLiteral("cmdStartTime"), QStringLiteral("..."));
    lblEventEndTime = label(this, QStringLiteral("lblEventEndTime"), QStringLiteral("End Time"));
    txtEventEndTime = textBox(this, QStringLiteral("txtEventEndTime"));
    cmdEndTime = button(this, QStringLiteral("cmdEndTime"), QStringLiteral("..."));
    lblEventNotes = label(this, QStringLiteral("lblEventNotes"), QStringLiteral("Notes"));
    txtEventNotes = multiLineBox(this, QStringLiteral("txtEventNotes"));
    // A note reads as a page of text: its lines wrap at the box's edge.
    txtEventNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtEventNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    cmdClear = button(this, QStringLiteral("cmdClear"), QStringLiteral("Clear"));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdPrint = button(this, QStringLiteral("cmdPrint"), QStringLiteral("Print"));

    const QList<QPair<QLabel*, QWidget*>> buddies = {
        {lblEventType, lstEventType},           {lblCategory, lstCategory},
        {lblEventDate, txtEventDate},           {lblEventPurpose, txtEventPurpose},
        {lblEventStartTime, txtEventStartTime}, {lblEventEndTime, txtEventEndTime},
        {lblEventNotes, txtEventNotes}};
    for (const auto& [caption, control] : buddies) caption->setBuddy(control);

    // The "..." buttons take the time box's hinted height and are 6 pixels wider than tall, so
    // they sit level with the box beside them.
    const int buttonSide = txtEventStartTime->sizeHint().height();
    for (QPushButton* dots : {cmdStartTime, cmdEndTime}) dots->setFixedSize(buttonSide + 6, buttonSide);
    auto timeRow = [](QLineEdit* box, QPushButton* dots) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(box, 1);
        row->addWidget(dots);
        return row;
    };

    // Two columns of label-over-control pairs, the note's text under them.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(platform::twipsToPixels(240));
    grid->setVerticalSpacing(2);
    grid->addWidget(lblEventType, 0, 0);
    grid->addWidget(lstEventType, 1, 0);
    grid->addWidget(lblCategory, 0, 1);
    grid->addWidget(lstCategory, 1, 1);
    grid->addWidget(lblEventDate, 2, 0);
    grid->addWidget(txtEventDate, 3, 0);
    grid->addWidget(lblEventPurpose, 2, 1);
    grid->addWidget(txtEventPurpose, 3, 1);
    grid->addWidget(lblEventStartTime, 4, 0);
    grid->addLayout(timeRow(txtEventStartTime, cmdStartTime), 5, 0);
    grid->addWidget(lblEventEndTime, 4, 1);
    grid->addLayout(timeRow(txtEventEndTime, cmdEndTime), 5, 1);
    // Gives the label rows above date and time a little more height than the label itself, which
    // sets the rows apart.
    for (int row : {2, 4}) grid->setRowMinimumHeight(row, lblEventDate->sizeHint().height() + 6);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // 1440 twips is one inch; both lists keep that height while the window resizes.
    for (QListWidget* list : {lstEventType, lstCategory}) list->setFixedHeight(platform::twipsToPixels(1440));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(platform::twipsToPixels(180), platform::twipsToPixels(150),
                               platform::twipsToPixels(180), platform::twipsToPixels(150));
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(lblEventNotes);
    layout->addWidget(txtEventNotes, 1);
    layout->addSpacing(4);
    layout->addWidget(common::tabs::commandRow(this, {cmdSave, cmdClear, cmdPrint, cmdCancel}));
    // The size is measured on the inside, the client area, and leaves the window resizable; the
    // notes box takes the extra height (stretch 1).
    setSizeTwips(7800, 6900, Measure::Inside);

    // The tab order follows the two columns row by row, then the notes box, then the buttons from
    // left to right.
    common::controls::chainTabOrder({lstEventType, lstCategory, txtEventDate, txtEventPurpose, txtEventStartTime,
                                     cmdStartTime, txtEventEndTime, cmdEndTime, txtEventNotes, cmdSave, cmdClear,
                                     cmdPrint, cmdCancel});

    connect(cmdSave, &QPushButton::clicked, this, &frmMeeting::cmdSave_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmMeeting::cmdClear_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMeeting::closeForm);
    connect(cmdPrint, &QPushButton::clicked, this, &frmMeeting::cmdPrint_Click);
    // Each "..." button puts the current time into its own box, in the same long-time format that
    // add mode uses.
    connect(cmdStartTime, &QPushButton::clicked, this, [this] { txtEventStartTime->setText(currentTime()); });
    connect(cmdEndTime, &QPushButton::clicked, this, [this] { txtEventEndTime->setText(currentTime()); });
}

frmMeeting::~frmMeeting() = default;

QString frmMeeting::currentTime() const { return db::longTimeText(platform::desktop().now().time()); }
QString frmMeeting::today() const { return db::shortDateText(platform::desktop().now().date()); }

// ---------------------------------------------------------------- load

void frmMeeting::load()
{
    // AddView is set by the opener before the window loads; it selects between the two setups
    // below.
    if (AddView)
        loadAddMode();
    else
        loadViewMode();
}

void frmMeeting::loadAddMode()
{
    // Either list may fail on its own; the window still opens with the other.
    platform::guarded(this, lcMembers(), QStringLiteral("The note types could not be loaded."), [this] {
        // Event names compare as names do: each is one note type.
        fillList(lstEventType, members::statements::kNoteTypes, QStringLiteral("EventName"), true);
    });
    platform::guarded(this, lcMembers(), QStringLiteral("The note categories could not be loaded."), [this] {
        fillList(lstCategory, members::statements::kNoteCategories, QStringLiteral("CategoryName"));
    });
    // The date and start time default to now; the end time is left blank, and a save fills it in.
    txtEventDate->setText(today());
    txtEventStartTime->setText(currentTime());
}

void frmMeeting::loadViewMode()
{
    lstEventType->clear();
    // In view mode each list holds only the stored value, so nothing from the database is read.
    lstEventType->addItem(EventType);
    lstCategory->clear();
    lstCategory->addItem(EventCategory);
    txtEventDate->setText(EventDate);
    txtEventPurpose->setText(EventPurpose);
    txtEventStartTime->setText(EventStartTime);
    txtEventEndTime->setText(EventEndTime);
    txtEventNotes->setPlainText(EventNotes);
    for (QPushButton* b : {cmdClear, cmdSave, cmdStartTime, cmdEndTime}) b->setEnabled(false);
    // Every one-line box of the window becomes read-only, including the date and both times.
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->setReadOnly(true);
    txtEventNotes->setReadOnly(true);
}

// ---------------------------------------------------------------- commands

void frmMeeting::cmdSave_Click()
{
    // Set only when the note was filed or handed on. closeForm runs after the guard, so a refused
    // or failed save keeps the window open with what was typed.
    bool done = false;
    platform::guarded(this, lcMembers(), QStringLiteral("The note could not be saved."), [&] {
        // Blanks are no time: a note stored without one has no duration.
        if (txtEventStartTime->text().trimmed().isEmpty()) {
            refuse(this, QStringLiteral("Invalid start time"));
            return;
        }
        // Unlike the times, the title is tested without trimming, so a title made only of blanks
        // passes this check.
        if (txtEventPurpose->text().isEmpty()) {
            refuse(this, QStringLiteral("Invalid event title"));
            return;
        }
        // A blank end time becomes now before the dates are checked, so the filled-in value is
        // validated like the others.
        if (txtEventEndTime->text().trimmed().isEmpty()) txtEventEndTime->setText(currentTime());
        if (!datesAreValid()) return;
        // With no member the note goes to the client picker instead of being filed here.
        done = MemberId.isEmpty() ? handToClientPicker() : saveForMember();
    });
    if (done) closeForm();
}

bool frmMeeting::datesAreValid()
{
    const struct {
        QLineEdit* box;
        const char* what;
    } boxes[] = {{txtEventDate, "note date"}, {txtEventStartTime, "start time"}, {txtEventEndTime, "end time"}};
    // Checks the boxes in order and stops at the first one that fails, so only one warning
    // appears. That box gets focus with its text selected; for example, an end time of "abc" is
    // reported as "The end time "abc" is not a date or a time".
    for (const auto& b : boxes) {
        const QString text = b.box->text();
        const bool blank = text.trimmed().isEmpty();
        if (!blank && db::parseDateTimeText(text)) continue;
        // A note without a date is listed without its key, so it could never
        // be deleted.
        platform::warn(this,
                       blank ? QStringLiteral("The %1 is empty, so the note was not saved.").arg(QLatin1String(b.what))
                             : QStringLiteral("The %1 \"%2\" is not a date or a time, so the note was not saved.")
                                   .arg(QLatin1String(b.what), text));
        b.box->setFocus();
        b.box->selectAll();
        return false;
    }
    return true;
}

meetingnote::Note frmMeeting::note() const
{
    return {selectedText(lstEventType), txtEventDate->text(),      selectedText(lstCategory),
            txtEventPurpose->text(),    txtEventStartTime->text(), txtEventEndTime->text(),
            txtEventNotes->toPlainText()};
}

bool frmMeeting::saveForMember()
{
    // When meetingnote::file gives false, the member is reported as not found and the window stays
    // open.
    if (meetingnote::file(meetingnote::Owner::Member, MemberId, note())) return true;
    platform::message(this, QStringLiteral("This member was not found in the database, so the note was not saved."),
                      platform::kProductName, platform::Buttons::Ok, platform::Icon::Warning);
    return false;
}

bool frmMeeting::handToClientPicker()
{
    {
        // A query for any active client record runs before the picker opens. The connection is
        // closed inside this block, before the picker is shown.
        db::Connection connection = common::openConnection();
        const bool anyClient = !connection.query(members::statements::kAnyActiveClientRecord).eof();
        connection.close();
        if (!anyClient) {
            platform::warn(this,
                           QStringLiteral("There is no client record to file this note under, so the note was "
                                          "not saved."));
            return false;
        }
    }
    const meetingnote::Note values = note();
    // The picker receives copies of the note's values and is owned by common::showNew. Returning
    // true closes this window, leaving the filing to the picker.
    auto picker = std::make_unique<frmSelectClient>();
    picker->EventDate = values.date;
    picker->EventType = values.type;
    picker->EventStartTime = values.startTime;
    picker->EventEndTime = values.endTime;
    picker->EventPurpose = values.purpose;
    picker->EventCategory = values.category;
    picker->EventNotes = values.text;
    common::showNew(std::move(picker));
    return true;
}

void frmMeeting::cmdClear_Click()
{
    // The selected type and category are kept; the date and start time return to now, and the end
    // time becomes blank again.
    txtEventPurpose->clear();
    txtEventDate->setText(today());
    txtEventEndTime->clear();
    txtEventNotes->clear();
    txtEventStartTime->setText(currentTime());
}

QString frmMeeting::printedText() const
{
    const QString lineBreak = QStringLiteral("\r\n");
    // Four printed statements, each ending its own line.
    const QStringList statements = {
        txtEventPurpose->text() + lineBreak,
        QStringLiteral("Date : ") + txtEventDate->text() + lineBreak,
        QStringLiteral("Start Time : ") + txtEventStartTime->text() + QStringLiteral("\t\t")
            + QStringLiteral("End Time : ") + txtEventEndTime->text() + lineBreak + lineBreak
            + QStringLiteral("Notes:") + lineBreak,
        txtEventNotes->toPlainText()};
    // Each statement already ends in CRLF and the join adds another, so a blank line separates
    // them. The result is "Title", a blank line, "Date : …", a blank line, the times line with
    // "Notes:" under it, a blank line, the notes text, and a final CRLF.
    return statements.join(lineBreak) + lineBreak;
}

void frmMeeting::cmdPrint_Click()
{
    // The print job is given the window title and the text printedText builds from the boxes as
    // they stand.
    platform::guarded(this, lcMembers(), QStringLiteral("The note could not be printed."),
                      [this] { platform::desktop().print(this, {windowTitle(), printedText()}); });
}

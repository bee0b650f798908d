/*
 * Lists the current member's phone and meeting notes with their times and durations, and opens the
 * separate note window for adding or viewing one. Each load rebuilds the columns and rows from the
 * database. A row's tag carries its MeetingId only when the note has a date. Double-click, delete
 * and edit all check that tag: a row without one is opened without a database check, and cannot be
 * deleted. A note added in the window appears only when Refresh reloads the list.
 */
#include "members/DisplayMembers.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/ListTabs.h"
#include "members/Log.h"
#include "members/MeetingNote.h"
#include "members/Statements.h"
#include "members/frmMeeting.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QVBoxLayout>

using namespace common::controls;
using namespace common::tabs;

// The Notes tab: the member's phone and meeting notes with how long each
// took. Notes are added and viewed in the note window; the list shows a new
// note after "Refresh". A row's tag holds its note's key, except for a note
// saved without a date, whose row has neither date nor key.

namespace {

// These are the column indexes in header order. For example, Duration is 4, matching "Duration
// (HH:MM:SS)", so the header list in LoadPhoneNoteList must keep this order.
enum NoteColumn { Date, Type, StartTime, EndTime, Duration, Purpose, Category, Notes };

} // namespace

// Builds the list, its three buttons and its popup menu. The list stays empty until the first
// Refresh or reload.
void DisplayMembers::buildNotesTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    fraNotes = frame(page, QStringLiteral("fraNotes"), QStringLiteral("Member's Phone Notes"));
    pageLayout->addWidget(fraNotes);

    lstPhoneNotes = reportList(fraNotes, QStringLiteral("lstPhoneNotes"));
    Command1 = button(fraNotes, QStringLiteral("Command1"), QStringLiteral("Refresh"));
    butAddPhoneNotes = button(fraNotes, QStringLiteral("butAddPhoneNotes"), QStringLiteral("Add Notes"));
    butClosePhone = closeButton(fraNotes, QStringLiteral("butClosePhone"));

    auto* layout = new QVBoxLayout(fraNotes);
    layout->addWidget(lstPhoneNotes, 1);
    layout->addWidget(commandRow(fraNotes, {Command1, butAddPhoneNotes, butClosePhone}));

    MnuMeetingNotesOptions = popupMenu(this, QStringLiteral("MnuMeetingNotesOptions"), QStringLiteral("Notes Options"));
    mnuEditNotes = menuEntry(MnuMeetingNotesOptions, QStringLiteral("mnuEditNotes"), QStringLiteral("Edit Note"));
    // The edit entry and its separator are hidden, so the popup offers only Delete Note.
    mnuEditNotes->setVisible(false);
    menuSeparator(MnuMeetingNotesOptions, QStringLiteral("mnuNotesSep"))->setVisible(false);
    mnuDeleteNote = menuEntry(MnuMeetingNotesOptions, QStringLiteral("mnuDeleteNote"), QStringLiteral("Delete Note"));
    attachPopup(lstPhoneNotes, MnuMeetingNotesOptions);

    connect(Command1, &QPushButton::clicked, this, &DisplayMembers::reloadPhoneNotes);
    connect(butAddPhoneNotes, &QPushButton::clicked, this, &DisplayMembers::butAddPhoneNotes_Click);
    connect(lstPhoneNotes, &QTreeWidget::itemDoubleClicked, this, &DisplayMembers::lstPhoneNotes_DblClick);
    connect(mnuEditNotes, &QAction::triggered, this, &DisplayMembers::mnuEditNotes_Click);
    connect(mnuDeleteNote, &QAction::triggered, this, &DisplayMembers::mnuDeleteNote_Click);
}

void DisplayMembers::LoadPhoneNoteList()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(members::statements::notes(MemberId));

    lstPhoneNotes->clear();
    // The headers and widths are set again on every load, alongside clearing the rows.
    setColumns(lstPhoneNotes,
               {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Start Time"), QStringLiteral("End Time"),
                QStringLiteral("Duration (HH:MM:SS)"), QStringLiteral("Purpose"), QStringLiteral("Category"),
                QStringLiteral("Notes")},
               {1500, 2500, 1500, 1500, 2200, 1500, 1500, 1500});

    // These columns are copied as text from the like-named fields. Date is left out because it is
    // tied to the key, and Duration because it is computed from the two times.
    const std::pair<NoteColumn, const char*> cells[] = {
        {Type, "MeetingType"},     {StartTime, "MeetingStartTime"}, {EndTime, "MeetingEndTime"},
        {Purpose, "MeetingSubject"}, {Category, "MeetingCatagory"},   {Notes, "MeetingNotes"}};
    for (; !rs.eof(); rs.moveNext()) {
        auto* row = new QTreeWidgetItem(lstPhoneNotes);
        // A missing date leaves both the Date cell and the tag empty, which later marks the row as
        // having no key.
        if (!rs.isNull(QStringLiteral("MeetingDate"))) {
            row->setText(Date, rs.text(QStringLiteral("MeetingDate")));
            setRowTag(row, rs.value(QStringLiteral("MeetingId")));
        }
        for (const auto& [column, field] : cells) row->setText(column, rs.text(QLatin1String(field)));
        const QVariant start = rs.value(QStringLiteral("MeetingStartTime"));
        const QVariant end = rs.value(QStringLiteral("MeetingEndTime"));
        // A value that is not a date-time (written by another program) leaves
        // the duration empty, as a missing one does.
        if (start.typeId() == QMetaType::QDateTime && end.typeId() == QMetaType::QDateTime)
            row->setText(Duration, meetingnote::durationText(start.toDateTime(), end.toDateTime()));
    }
    rs.close();
    data.DbClose();
}

// The Refresh handler. A load failure is reported with the given message rather than left
// unhandled.
void DisplayMembers::reloadPhoneNotes()
{
    platform::guarded(this, lcMembers(), QStringLiteral("The member's notes could not be loaded."),
                      [this] { LoadPhoneNoteList(); });
}

void DisplayMembers::butAddPhoneNotes_Click()
{
    platform::guarded(this, lcMembers(), QStringLiteral("The note window could not be opened."), [this] {
        // The window is told to add rather than view, and is given the member's key. Ownership
        // passes to showNew.
        auto note = std::make_unique<frmMeeting>();
        note->AddView = true;
        note->setCaption(QStringLiteral("Corvane Add Event Manager"));
        note->MemberId = memberKey();
        common::showNew(std::move(note));
    });
}

common::tabs::ListedRows DisplayMembers::noteRows()
{
    return {lstPhoneNotes, QStringLiteral("note"), [this] { LoadPhoneNoteList(); },
            QStringLiteral("The member's notes could not be loaded.")};
}

// Opens a listed note read-only in the note window. It first checks that a keyed note still
// exists, and reports a missing one as gone.
void DisplayMembers::lstPhoneNotes_DblClick(QTreeWidgetItem* row)
{
    if (!row) return;
    // The flag is set inside the guarded call but acted on after it, so the gone report runs
    // outside that guard.
    bool gone = false;
    platform::guarded(this, lcMembers(), QStringLiteral("The note could not be opened."), [this, row, &gone] {
        // A note listed with its key is shown only while it is stored; one
        // saved without a date has no key to look for.
        gone = !rowTag(row).isEmpty() && !rowStored(QStringLiteral("MeetingInfo"), QStringLiteral("MeetingId"),
                                                     rowKey(row, QStringLiteral("note")));
        if (gone) return;
        auto note = std::make_unique<frmMeeting>();
        note->AddView = false;
        // The window receives the texts as listed rather than reread from the database. Duration
        // is not passed, so the window can only work it out from the times.
        note->EventDate = row->text(Date);
        note->EventType = row->text(Type);
        note->EventStartTime = row->text(StartTime);
        note->EventEndTime = row->text(EndTime);
        note->EventPurpose = row->text(Purpose);
        note->EventCategory = row->text(Category);
        note->EventNotes = row->text(Notes);
        note->MemberId = memberKey();
        note->setCaption(QStringLiteral("Corvane View Event"));
        common::showNew(std::move(note));
    });
    if (gone) tellRowGone(this, lcMembers(), noteRows());
}

// The handler of the hidden edit entry. After checking that a row is selected, it shows that row's
// tag text in a message.
void DisplayMembers::mnuEditNotes_Click()
{
    if (!anyRowSelected(this, lstPhoneNotes, QStringLiteral("note"))) return;
    const QTreeWidgetItem* row = selectedRow(lstPhoneNotes);
    platform::message(this, rowTag(row), platform::kProgramTitle, platform::Buttons::Ok, platform::Icon::None);
}

void DisplayMembers::mnuDeleteNote_Click()
{
    const QTreeWidgetItem* row = selectedRow(lstPhoneNotes);
    // A dateless note has no key to delete by, so it is refused here. With no selection the check
    // is skipped and deleteSelectedRow handles that case.
    if (row && rowTag(row).isEmpty()) {
        platform::message(this, QStringLiteral("This note was saved without a date and cannot be deleted from this list."),
                          platform::kProgramTitle, platform::Buttons::Ok, platform::Icon::Information);
        return;
    }
    deleteSelectedRow(this, lcMembers(), {noteRows(), members::statements::noteDelete, QStringLiteral("Note deleted")});
}

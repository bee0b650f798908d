#pragma once

#include "common/ChildForm.h"
#include "members/MeetingNote.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The note window: one phone call or meeting note. In add mode it offers the
// active events as note types and the active categories, starts with
// today's date and the current time, and "Save" files the note under the
// member in MemberId, or, without a member, hands it to the client picker.
// In view mode it shows a stored note read-only. Both modes print.
//
// The opener sets AddView (and, in view mode, the seven Event* texts) before
// the caption or the first show, which load the window; MemberId is read by
// "Save" only.
class frmMeeting : public common::ChildForm {
    Q_OBJECT
public:
    explicit frmMeeting(QWidget* parent = nullptr);
    ~frmMeeting() override;

    // The member a saved note belongs to (MemberInformation.MemberId as
    // text); empty when the note has no member.
    QString MemberId;
    // True: add mode; false: view mode.
    bool AddView = false;
    // View mode: the stored note's type, date, category, title, start time,
    // end time and text.
    QString EventType;
    QString EventDate;
    QString EventCategory;
    QString EventPurpose;
    QString EventStartTime;
    QString EventEndTime;
    QString EventNotes;

    QLabel* lblEventType = nullptr;
    QListWidget* lstEventType = nullptr;
    QLabel* lblCategory = nullptr;
    QListWidget* lstCategory = nullptr;
    QLabel* lblEventDate = nullptr;
    QLineEdit* txtEventDate = nullptr;
    QLabel* lblEventPurpose = nullptr;
    QLineEdit* txtEventPurpose = nullptr;
    QLabel* lblEventStartTime = nullptr;
    QLineEdit* txtEventStartTime = nullptr;
    QPushButton* cmdStartTime = nullptr;
    QLabel* lblEventEndTime = nullptr;
    QLineEdit* txtEventEndTime = nullptr;
    QPushButton* cmdEndTime = nullptr;
    QLabel* lblEventNotes = nullptr;
    QPlainTextEdit* txtEventNotes = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrint = nullptr;

    // The printed page: the title, the date, the start and end time, "Notes:"
    // and the note's text, with an empty line between them.
    QString printedText() const;

protected:
    void load() override;

private:
    void loadAddMode();
    void loadViewMode();
    void cmdSave_Click();
    void cmdClear_Click();
    void cmdPrint_Click();
    // Date and times that are empty or cannot go into their columns are
    // refused with a message naming the box; true when all three can be
    // stored.
    bool datesAreValid();
    // The note as the boxes and lists hold it.
    meetingnote::Note note() const;
    // Writes the note under MemberId, if that member still exists; false
    // (after saying so) when it does not.
    bool saveForMember();
    // Hands the note to a new client picker; false (after saying so) when
    // there is no client record to file it under.
    bool handToClientPicker();
    QString currentTime() const;
    QString today() const;
};

#pragma once

#include "common/ChildForm.h"

#include <functional>
#include <memory>

class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace common {
class EditedRow;
}

// The window that adds an event, or edits one when the opener sets EventId.
// Its two dates are picked from a calendar, never typed.
//
// The File menu's "New Event" shows the one default instance; the event
// explorer makes a fresh window per event it edits, sets its caption (which
// loads the defaults), tag and EventId, then hands it the row's values
// (showStored). An edit saves only what was changed in the window, and asks
// before it stores over a field that was changed elsewhere meanwhile.
class FrmAddEvent : public common::ChildForm {
    Q_OBJECT
public:
    explicit FrmAddEvent(QWidget* parent = nullptr);
    ~FrmAddEvent() override;

    // The default instance: the open one, or a new one when it has closed.
    static FrmAddEvent* defaultInstance();

    // Shows the stored values of the event being edited, by column name
    // ("EventName", "EventStartTimeAmPm", ...), in the boxes and Am/Pm lists.
    // An Am/Pm text that is no entry is shown as an entry of its own and
    // kept. Save then writes only what was changed since.
    void showStored(const std::function<QString(const QString& column)>& storedText);

    // Empty: Save adds a new event. Otherwise the EventIdentification of the
    // event that Save updates.
    QString EventId;

    QGroupBox* Frame1 = nullptr;
    QLabel* lblEventName = nullptr;
    QLineEdit* txtEventName = nullptr;
    QLabel* lblEventDescription = nullptr;
    QPlainTextEdit* txtEventDescription = nullptr;
    QLabel* lblEventStartDate = nullptr;
    QLineEdit* txtEventStartDate = nullptr;
    QLineEdit* txtEventEndDate = nullptr;
    QLabel* lblEndDate = nullptr;
    QLabel* lblEventStartTime = nullptr;
    QLineEdit* txtEventStartTime = nullptr;
    QLabel* lblEventEndTime = nullptr;
    QLineEdit* txtEventEndTime = nullptr;
    QPushButton* cmdStartDate = nullptr;
    QPushButton* cmdEndDate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* CmdClose = nullptr;
    // "AM" and "PM", nothing chosen at first.
    QComboBox* lstStartTime = nullptr;
    QComboBox* lstEndTime = nullptr;

protected:
    // Start time now, end time an hour later ("9:5" form), today's date in
    // both date boxes.
    void load() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdSave_Click();
    void insertEvent();
    // Whether the event was saved; false when it was not found, or the user
    // chose to save nothing.
    bool updateEvent();
    // Opens a calendar that writes its pick into `dateBox`.
    void openCalendar(QLineEdit* dateBox, const QString& caption);

    // The event as edited in the window's controls.
    std::unique_ptr<common::EditedRow> m_event;
};

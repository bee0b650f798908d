#pragma once

#include "common/ChildForm.h"

#include <QDate>
#include <QPointer>

class FrmAddEvent;
class QCalendarWidget;
class QGroupBox;

// A small month calendar that picks one date for an event window: one click
// on a day writes the date, in the short date form, into the box it was
// opened for and closes the calendar.
class FrmEventCalendar : public common::ChildForm {
    Q_OBJECT
public:
    explicit FrmEventCalendar(QWidget* parent = nullptr);
    ~FrmEventCalendar() override;

    // The name of the event window's date box to fill: "txtEventStartDate",
    // or (any other name) the end date box.
    QString ControlName;
    // The event window that receives the date. When it has closed before a
    // day is clicked, the date is dropped.
    QPointer<FrmAddEvent> frmEvent;

    QGroupBox* frEventCalendar = nullptr;
    QCalendarWidget* Calendar1 = nullptr;

protected:
    // Shows the current month with today chosen.
    void load() override;

private:
    void Calendar1_Click(const QDate& picked);
    bool m_picked = false;
};

#include "events/FrmEventCalendar.h"

#include "common/Controls.h"
#include "db/DateTime.h"
#include "events/FrmAddEvent.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMdiArea>

FrmEventCalendar::FrmEventCalendar(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("FrmEventCalendar"));
    setWindowTitle(QStringLiteral("Corvane Event Calendar"));
    setSizeTwips(4440, 3435, Measure::Inside, Sizing::Fixed);

    frEventCalendar = common::controls::frame(this, QStringLiteral("frEventCalendar"), QStringLiteral("Event Calendar"));
    platform::placeTwips(frEventCalendar, 60, 60, 4335, 3315);
    Calendar1 = new QCalendarWidget(frEventCalendar);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setGridVisible(true);
    platform::placeTwips(Calendar1, 120, 240, 4095, 3015);

    connect(Calendar1, &QCalendarWidget::clicked, this, &FrmEventCalendar::Calendar1_Click);
    // Enter on a day picks it as a click does.
    connect(Calendar1, &QCalendarWidget::activated, this, &FrmEventCalendar::Calendar1_Click);
}

FrmEventCalendar::~FrmEventCalendar() = default;

void FrmEventCalendar::load()
{
    const QDate today = platform::desktop().now().date();
    Calendar1->setCurrentPage(today.year(), today.month());
    Calendar1->setSelectedDate(today);
}

void FrmEventCalendar::Calendar1_Click(const QDate& picked)
{
    // A double click brings a second pick on its way out; one is enough.
    if (m_picked) return;
    m_picked = true;
    QPointer<FrmAddEvent> event = frmEvent;
    if (event) {
        QLineEdit* box = ControlName == QLatin1String("txtEventStartDate") ? event->txtEventStartDate
                                                                           : event->txtEventEndDate;
        box->setText(db::shortDateText(picked));
    }
    // The window that received the date comes to the front before the
    // calendar closes, so the workspace brings no other window forward.
    if (event && event->subWindow() && common::workspace())
        common::workspace()->setActiveSubWindow(event->subWindow());
    closeForm();
}

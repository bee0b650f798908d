#pragma once

#include "common/Explorer.h"
#include "db/Sql.h"

#include <QList>
#include <QString>

// The statements the event windows send (common/Statements.h tells the two
// dialects apart). Keys go in as numbers, texts quoted.
namespace events::statements {

// The active events whose names a LIKE files under the letter: the
// letter's count.
db::JetSql eventsUnder(const QString& letter);

// The list of the active events under the letter: those a LIKE finds, and
// those (`missed`) whose names it cannot judge, in the order of
// `sortClause` (common::explorer::toggleSortClause; empty: as the database
// gives them).
db::JetSql eventList(const QString& letter, const QList<qint64>& missed, const QString& sortClause);

// The event list's columns: header, the field a click on the header sorts
// by, and the result column shown.
inline constexpr common::explorer::Column kEventListColumns[] = {
    {"Event Id", "EventIdentification", "EventIdentification"},
    {"Date Added", "EventDate", "EventDate"},
    {"Event Name", "EventName", "EventName"},
    {"Event Description", "EventDescription", "EventDescription"},
    {"Start Date", "EventStartDate", "EventStartDate"},
    {"Start Time", "EventStartTime", "EventStartTime"},
    {"Am/Pm", "EventStartTimeAmPm", "EventStartTimeAmPm"},
    {"End Date", "EventEndDate", "EventEndDate"},
    {"End Time", "EventEndTime", "EventEndTime"},
    {"Am/Pm", "EventEndTimeAmPm", "EventEndTimeAmPm"},
};

db::JetSql eventDelete(qint64 event);

// What the event explorer sends: its letters file the active events' names.
inline const common::explorer::Statements kExplorer{
    {"EventInformation", "EventIdentification", "EventName", "Active = 1"}, eventsUnder, eventList, eventDelete,
    kEventListColumns};

struct NewEvent {
    QString name;
    QString description;
    QString startTime;
    QString endTime;
    QString startDate;
    QString endDate;
    QString startAmPm;
    QString endAmPm;
};
db::JetSql eventInsert(const NewEvent& event);

} // namespace events::statements

/*
 * Builds the Jet SQL text that the event explorer sends for letter counts, letter lists and
 * deletes, and the text that adds a new event. Letter filters come from common::letters' LIKE
 * pattern, and only active events are counted or listed. Keys go in as numbers, and a new event's
 * texts go in through quotedValues.
 */
#include "events/Statements.h"

#include "common/Letters.h"
#include "common/Statements.h"

namespace events::statements {

namespace letters = common::letters;

db::JetSql eventsUnder(const QString& letter)
{
    return db::JetSql(QStringLiteral("select * from [EventInformation] Where [EventName] like ")
                      + letters::likePattern(letter) + QStringLiteral(" and Active = yes"));
}

db::JetSql eventList(const QString& letter, const QList<qint64>& missed, const QString& sortClause)
{
    const QString under =
        letters::withKeys(QStringLiteral("(EventInformation.EventName) Like ") + letters::likePattern(letter),
                          QStringLiteral("EventInformation.EventIdentification"), missed);
    // sortClause is appended unchanged after the closing bracket, so an empty one leaves the
    // database's order.
    return db::JetSql(QStringLiteral("SELECT EventInformation.* FROM EventInformation WHERE ((") + under
                      + QStringLiteral(") AND ((EventInformation.Active)=Yes)) ") + sortClause);
}

db::JetSql eventDelete(qint64 event)
{
    // The key is written with QString::number, so only a number reaches the statement.
    return db::JetSql(QStringLiteral("delete * from EventInformation where EventIdentification = ")
                      + QString::number(event));
}

db::JetSql eventInsert(const NewEvent& e)
{
    // The values follow the column list's order: times before dates, Am/Pm last.
    return db::JetSql(QStringLiteral("INSERT INTO EventInformation (EventName, EventDescription, EventStartTime,  "
                                     "EventEndTime, EventStartDate, EventEndDate, EventStartTimeAmPm, "
                                     "EventEndTimeAmPm) values  (")
                      + common::statements::quotedValues({e.name, e.description, e.startTime, e.endTime, e.startDate,
                                                          e.endDate, e.startAmPm, e.endAmPm},
                                                         QStringLiteral(", "))
                      + QStringLiteral(")"));
}

} // namespace events::statements

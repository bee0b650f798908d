#include "members/MeetingNote.h"

#include "common/Database.h"
#include "common/Statements.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "members/Statements.h"

#include <QTimeZone>

namespace meetingnote {

bool file(Owner owner, const QString& key, const Note& note)
{
    const bool forMember = owner == Owner::Member;
    const QString ownerKey =
        db::wholeNumber(key, forMember ? QStringLiteral("The member key") : QStringLiteral("The client record key"));
    const QString& ownerQuery =
        forMember ? members::statements::kMember : common::statements::kActiveClientRecord;

    // Without a date the note would be listed without its key, and could
    // never be deleted; without a start time it has no duration.
    const struct {
        const QString& text;
        const char* what;
    } required[] = {{note.date, "date"}, {note.startTime, "start time"}};
    for (const auto& r : required)
        if (r.text.trimmed().isEmpty())
            throw db::InputError(
                QStringLiteral("The note has no %1, so it was not saved.").arg(QLatin1String(r.what)));

    db::Connection connection = common::openConnection();
    db::Transaction transaction(connection);
    if (connection.query(ownerQuery, {ownerKey.toLongLong()}).eof()) return false;
    db::Recordset notes = connection.openRecordset(members::statements::kNotes);
    notes.addNew();
    notes.setValue(forMember ? QStringLiteral("MemberId") : QStringLiteral("PersonalInformationId"), ownerKey);
    notes.setValue(QStringLiteral("MeetingDate"), note.date);
    notes.setValue(QStringLiteral("MeetingType"), note.type);
    notes.setValue(QStringLiteral("MeetingCatagory"), note.category);
    notes.setValue(QStringLiteral("MeetingSubject"), note.purpose);
    notes.setValue(QStringLiteral("MeetingStartTime"), note.startTime);
    notes.setValue(QStringLiteral("MeetingEndTime"), note.endTime);
    notes.setValue(QStringLiteral("MeetingNotes"), note.text);
    notes.updateBatch();
    transaction.commit();
    return true;
}

QString durationText(const QDateTime& start, const QDateTime& end)
{
    // Stored times carry no zone: they are counted as wall-clock times, so a
    // change to or from summer time in between adds or takes no hour.
    auto wallClock = [](const QDateTime& t, bool toMinute) {
        const QTime time = toMinute ? QTime(t.time().hour(), t.time().minute()) : t.time();
        return QDateTime(t.date(), time, QTimeZone::utc());
    };
    const qint64 minutes = wallClock(start, true).secsTo(wallClock(end, true)) / 60;
    const qint64 seconds = wallClock(start, false).secsTo(wallClock(end, false));
    const qint64 hh = minutes / 60;
    const qint64 mm = minutes - hh * 60;
    const qint64 ss = seconds - (seconds / 60) * 60;
    // At least two digits, a minus sign before them.
    auto twoDigits = [](qint64 v) {
        const QString digits = QString::number(v < 0 ? -v : v).rightJustified(2, QLatin1Char('0'));
        return v < 0 ? QLatin1Char('-') + digits : digits;
    };
    return twoDigits(hh) + QLatin1Char(':') + twoDigits(mm) + QLatin1Char(':') + twoDigits(ss);
}

} // namespace meetingnote

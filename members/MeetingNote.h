#pragma once

#include <QDateTime>
#include <QString>

// A phone or meeting note as the note window and the client picker file it:
// one new MeetingInfo row under either a member or a client record.
namespace meetingnote {

struct Note {
    QString type;
    QString date;
    QString category;
    QString purpose;
    QString startTime;
    QString endTime;
    QString text;
};

enum class Owner {
    // MemberInformation.MemberId: a member that exists.
    Member,
    // [Personal Information].PersonalInformationId: a client record that is
    // active (its delete clears the flag).
    Client,
};

// Writes the note under the owner with this key, in one transaction with
// the check that the owner is still there. False when it is not: nothing is
// written then. The date and times are converted as date/time values; text
// that is neither, and a date or a start time that is empty or blank, is
// refused (db::InputError) and nothing is written.
bool file(Owner owner, const QString& key, const Note& note);

// How long a note took, "hh:mm:ss": the hours and minutes count the minute
// boundaries passed from start to end, the seconds come from the exact
// difference. An end before the start gives negative parts, each with its
// own sign: 23:30:20 to 01:00:10 is "-22:-30:-10".
QString durationText(const QDateTime& start, const QDateTime& end);

} // namespace meetingnote

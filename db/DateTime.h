#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {

// Date/time columns hold one canonical text, 'yyyy-MM-dd HH:mm:ss', in local
// time. A time of day without a date is stored on 1899-12-30, a date without
// a time at midnight, as the Jet engine did; displayText() shows them so.
QString canonicalDateTime(const QDateTime& value);
std::optional<QDateTime> parseCanonicalDateTime(const QString& text);

// The day on which a time without a date is kept.
QDate timeOnlyDate();

// A date in the regional short date form, always with a four-digit year,
// and a time in the long time form (with seconds) of the given locale.
QString shortDateText(const QDate& date, const QLocale& locale = QLocale());
QString longTimeText(const QTime& time, const QLocale& locale = QLocale());

// Text as a user types or the program writes it into a date or time box:
// the short date form, a time (with or without seconds, 24-hour or AM/PM),
// both together, or the canonical form. Empty optional when it is neither.
std::optional<QDateTime> parseDateTimeText(const QString& text, const QLocale& locale = QLocale());

// The text that a list shows for a stored value: dates in the short date
// form, times in the long time form, a time-only value without its date and
// a midnight value without its time; numbers in their shortest form.
QString displayText(const QVariant& value, const QLocale& locale = QLocale());

} // namespace db

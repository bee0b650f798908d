/*
 * Converts date and time values between the stored canonical text, the locale's display text and
 * what a user types. parseDateTimeText tries the canonical form first, then the locale's date
 * forms, then time forms, then a date and a time split at the first blank. displayText shows a
 * date, a time or both, depending on whether the value lies on timeOnlyDate() or at midnight. The
 * private helpers shortDateFormat and longTimeFormat supply the forms for both display and
 * parsing, so the two share one form.
 */
#include "db/DateTime.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {

namespace {
const QString kCanonical = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A date in the given form. A two-digit year means 1930 to 2029, as the
// system's date settings have it by default.
QDate readDate(const QLocale& locale, const QString& text, const QString& format)
{
    QDate date = locale.toDate(text, format);
    // When a parse through a two-digit year lands before 1930, it moves forward a century: "29"
    // read as 1929 becomes 2029, while "30" stays 1930.
    if (date.isValid() && !format.contains(QLatin1String("yyyy")) && format.contains(QLatin1String("yy"))
        && date.year() < 1930)
        date = date.addYears(100);
    return date;
}

// The regional short date form, always with a four-digit year, and the
// long time form (with seconds) of the given locale.
QString shortDateFormat(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year cannot be read back unambiguously.
    if (!f.contains(QLatin1String("yyyy"))) f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QString longTimeFormat(const QLocale& locale)
{
    QString f = locale.timeFormat(QLocale::LongFormat);
    // The long form of some locales carries a time zone; a stored time has none.
    f.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return f.trimmed();
}

} // namespace

QDate timeOnlyDate() { return QDate(1899, 12, 30); }

QString canonicalDateTime(const QDateTime& value)
{
    return value.toString(kCanonical);
}

std::optional<QDateTime> parseCanonicalDateTime(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A group that did not match captures an empty string, which reads as 0, so a date alone gets
    // midnight and a time without seconds gets :00.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // QDate and QTime validity reject values such as month 13, day 31 of a 30-day month, or hour
    // 24.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

QString shortDateText(const QDate& date, const QLocale& locale)
{
    return locale.toString(date, shortDateFormat(locale));
}

QString longTimeText(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, longTimeFormat(locale));
}

std::optional<QDateTime> parseDateTimeText(const QString& raw, const QLocale& locale)
{
    const QString text = raw.simplified();
    if (text.isEmpty()) return std::nullopt;
    // The canonical form is tried before any locale form, so stored text parses the same way under
    // every locale.
    if (auto canonical = parseCanonicalDateTime(text)) return canonical;

    // The locale's own short form is kept next to the four-digit one, so a typed two-digit year is
    // still read, through readDate's window.
    const QStringList dateFormats = {shortDateFormat(locale), locale.dateFormat(QLocale::ShortFormat),
                                     QStringLiteral("yyyy-MM-dd")};
    const QStringList timeFormats = {longTimeFormat(locale),
                                     locale.timeFormat(QLocale::ShortFormat),
                                     QStringLiteral("H:m:s"),
                                     QStringLiteral("H:m"),
                                     QStringLiteral("h:m:s AP"),
                                     QStringLiteral("h:m AP"),
                                     QStringLiteral("h:m:sAP"),
                                     QStringLiteral("h:mAP")};
    for (const QString& f : dateFormats) {
        const QDate d = readDate(locale, text, f);
        // Dates are tried before times, and a date alone comes back at midnight.
        if (d.isValid()) return QDateTime(d, QTime(0, 0));
    }
    for (const QString& f : timeFormats) {
        QTime t = locale.toTime(text, f);
        // When the locale's reading fails, QTime::fromString reads with the C locale, so English
        // AM/PM text and plain digits are accepted in any locale.
        if (!t.isValid()) t = QTime::fromString(text, f);
        if (t.isValid()) return QDateTime(timeOnlyDate(), t);
    }
    // A date and a time, separated by a blank.
    const int blank = text.indexOf(QLatin1Char(' '));
    // The text is simplified, so it has no leading blank, and a blank at position 0 cannot occur.
    if (blank > 0) {
        const QString datePart = text.left(blank);
        const QString timePart = text.mid(blank + 1);
        for (const QString& df : dateFormats) {
            const QDate d = readDate(locale, datePart, df);
            if (!d.isValid()) continue;
            for (const QString& tf : timeFormats) {
                QTime t = locale.toTime(timePart, tf);
                if (!t.isValid()) t = QTime::fromString(timePart, tf);
                if (t.isValid()) return QDateTime(d, t);
            }
        }
    }
    return std::nullopt;
}

QString displayText(const QVariant& value, const QLocale& locale)
{
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // This check comes before the midnight check, so midnight on timeOnlyDate() shows as a
        // time, not as that date.
        if (dt.date() == timeOnlyDate()) return longTimeText(dt.time(), locale);
        if (dt.time() == QTime(0, 0)) return shortDateText(dt.date(), locale);
        return shortDateText(dt.date(), locale) + QLatin1Char(' ') + longTimeText(dt.time(), locale);
    }
    case QMetaType::QDate:
        return shortDateText(value.toDate(), locale);
    case QMetaType::QTime:
        return longTimeText(value.toTime(), locale);
    case QMetaType::Double:
        // Fifteen significant digits: 0.1 shows as "0.1", not as its full binary expansion.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        // The same English words are used whatever the locale.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace db

#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

// Sums of money as a currency column holds them: whole ten-thousandths of
// the unit, from -922,337,203,685,477.5808 to 922,337,203,685,477.5807.
// Every amount in that range is kept and shown exactly; nothing is rounded
// on the way in.
namespace amounts {

// An amount typed as the user's locale writes it: an optional sign, digits
// with or without the locale's digit grouping, the locale's decimal
// separator. Nothing when the text is not such a number, has more than four
// decimals (trailing zeros aside) or lies outside the range.
std::optional<qint64> parse(const QString& typed, const QLocale& locale = QLocale());

// The amount as it goes into a statement. SQLite keeps a whole amount as an
// integer and one below a hundred billion as a real that gives back the same
// four decimals; the fractions of larger amounts, which a real cannot hold,
// go in as their digits in a blob, since a number column would turn numeric
// text into a rounded real.
QString sqlValue(qint64 amount);

// The amount a stored value holds (an integer, a real, or digits as text or
// a blob); nothing when it holds none that the range takes.
std::optional<qint64> fromStored(const QVariant& value);

// The amount in the locale's currency form, rounded half away from zero to
// the locale's currency decimals.
QString currencyText(qint64 amount, const QLocale& locale = QLocale());

} // namespace amounts

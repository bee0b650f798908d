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

// The amount as it goes into a statement, stored as a number wherever one
// gives it back: a whole amount as an integer, any other as the real that
// gives back its four decimals, which every amount below half a trillion
// has and larger ones have or not. An amount that no real gives back goes
// in as its digits in a blob, since a number column would turn numeric text
// into a rounded real.
QString sqlValue(qint64 amount);

// The amount a stored value holds (an integer, a real, or digits as text or
// a blob); nothing when it holds none that the range takes.
std::optional<qint64> fromStored(const QVariant& value);

// The amount in the locale's currency form, rounded half away from zero to
// the locale's currency decimals.
QString currencyText(qint64 amount, const QLocale& locale = QLocale());

} // namespace amounts

#include "members/Amounts.h"

#include <cmath>
#include <limits>

namespace amounts {

namespace {

constexpr int kDecimals = 4;
constexpr quint64 kScale = 10000;
constexpr qint64 kLargestWhole = std::numeric_limits<qint64>::max() / qint64(kScale);

quint64 magnitudeOf(qint64 amount) { return amount < 0 ? 0ULL - quint64(amount) : quint64(amount); }

// "-12.5": the amount in plain digits, without trailing zeros.
QString decimalText(qint64 amount)
{
    const quint64 magnitude = magnitudeOf(amount);
    QString text = QString::number(magnitude / kScale);
    QString fraction = QString::number(magnitude % kScale).rightJustified(kDecimals, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    if (!fraction.isEmpty()) text += QLatin1Char('.') + fraction;
    return amount < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

std::optional<qint64> parse(const QString& typed, const QLocale& locale)
{
    QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;
    for (const QChar c : text) {
        if (c.isLetter()) return std::nullopt;
    }
    // Where the locale groups digits with a (no-break) space, a plain space
    // typed in its place groups them too.
    const QString group = locale.groupSeparator();
    if (group.size() == 1 && group[0].isSpace()) text.replace(QLatin1Char(' '), group);
    // The locale decides what a number looks like; its digits are then read
    // exactly, never through a double.
    bool ok = false;
    locale.toDouble(text, &ok);
    if (!ok) return std::nullopt;

    bool negative = false;
    if (text.startsWith(locale.negativeSign()) || text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, text.startsWith(locale.negativeSign()) ? locale.negativeSign().size() : 1);
    } else if (text.startsWith(locale.positiveSign()) || text.startsWith(QLatin1Char('+'))) {
        text.remove(0, text.startsWith(locale.positiveSign()) ? locale.positiveSign().size() : 1);
    }
    if (!group.isEmpty()) text.remove(group);
    const QStringList parts = text.split(locale.decimalPoint());
    if (parts.size() > 2) return std::nullopt;
    QString fraction = parts.value(1);
    while (!fraction.isEmpty() && fraction.back().digitValue() == 0) fraction.chop(1);
    if (fraction.size() > kDecimals) return std::nullopt;

    const quint64 limit = negative ? 0ULL - quint64(std::numeric_limits<qint64>::min())
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    auto append = [&](int digit) {
        if (digit < 0 || magnitude > (limit - quint64(digit)) / 10) return false;
        magnitude = magnitude * 10 + quint64(digit);
        return true;
    };
    for (const QChar c : parts[0]) {
        if (!append(c.digitValue())) return std::nullopt;
    }
    for (int i = 0; i < kDecimals; ++i) {
        if (!append(i < fraction.size() ? fraction[i].digitValue() : 0)) return std::nullopt;
    }
    return negative ? qint64(0ULL - magnitude) : qint64(magnitude);
}

QString sqlValue(qint64 amount)
{
    if (amount % qint64(kScale) == 0) return QStringLiteral("'%1'").arg(amount / qint64(kScale));
    // SQLite works the sum out as this does: the whole part exactly (it is
    // below 2^50), the fraction's quotient rounded, then the sum rounded
    // once. Below 2^39 the sum lies close enough to give back any amount.
    // Above, doubles lie 2^-13 or more apart; a fraction sits exactly on a
    // halfway point between two of them (and its quotient is then exact) or
    // at least 1e-7 away from every one, far more than the quotient is off.
    // So the sum is the double nearest the amount: when it does not give
    // the amount back, no double does.
    const quint64 magnitude = magnitudeOf(amount);
    const double real = double(magnitude / kScale) + double(magnitude % kScale) / double(kScale);
    if (fromStored(amount < 0 ? -real : real) == amount) {
        return QStringLiteral("%1(%2 + %3 / 10000.0)")
            .arg(amount < 0 ? QStringLiteral("-") : QString())
            .arg(magnitude / kScale)
            .arg(magnitude % kScale);
    }
    return QStringLiteral("CAST('%1' AS BLOB)").arg(decimalText(amount));
}

std::optional<qint64> fromStored(const QVariant& value)
{
    if (value.isNull()) return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: {
        const qint64 whole = value.toLongLong();
        if (whole > kLargestWhole || whole < -kLargestWhole) return std::nullopt;
        return whole * qint64(kScale);
    }
    case QMetaType::Double: {
        const double real = value.toDouble();
        // Beyond the range's last whole unit there is nothing to read; within
        // it, the four decimals decide.
        if (!std::isfinite(real) || std::fabs(real) >= 922337203685478.0) return std::nullopt;
        return parse(QString::number(real, 'f', kDecimals), QLocale::c());
    }
    case QMetaType::QByteArray:
        return parse(QString::fromUtf8(value.toByteArray()), QLocale::c());
    default:
        return parse(value.toString(), QLocale::c());
    }
}

QString currencyText(qint64 amount, const QLocale& locale)
{
    // The locale's currency decimals, as it shows nothing.
    const QString zero = locale.toCurrencyString(0.0);
    int digits = 0;
    const qsizetype point = zero.indexOf(locale.decimalPoint());
    if (point >= 0)
        while (point + 1 + digits < zero.size() && zero[point + 1 + digits].isDigit()) ++digits;
    digits = std::min(digits, kDecimals);

    quint64 unit = 1;
    for (int i = digits; i < kDecimals; ++i) unit *= 10;
    const quint64 rounded = (magnitudeOf(amount) + unit / 2) / unit;
    quint64 scale = 1;
    for (int i = 0; i < digits; ++i) scale *= 10;

    QString number = locale.toString(rounded / scale);
    if (digits > 0) {
        QLocale plain = locale;
        plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        number += locale.decimalPoint() + plain.toString(rounded % scale).rightJustified(digits, locale.zeroDigit().at(0));
    }
    // The locale's own form (symbol, sign, brackets) around these digits.
    const bool negative = amount < 0 && rounded > 0;
    const QString form = locale.toCurrencyString(negative ? -1.0 : 1.0);
    const QString one = locale.toString(1.0, 'f', digits);
    const qsizetype at = form.indexOf(one);
    if (at < 0) return locale.toCurrencyString(double(amount) / double(kScale));
    return form.left(at) + number + form.mid(at + one.size());
}

} // namespace amounts

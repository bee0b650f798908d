/*
 * Gives googletest readable failure output for byte arrays and variants: a variant prints as its
 * type name with its value in brackets, and a byte array prints its size.
 */
#pragma once

// Readable test failure output for Qt values (texts: TestEnv.h).

#include "tests/support/TestDatabase.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QByteArray& value, std::ostream* out)
{
    *out << value.size() << " bytes";
    // Only arrays of up to 32 bytes also show their bytes, so "abc" prints as "3 bytes 61 62 63".
    if (value.size() <= 32) *out << " " << value.toHex(' ').toStdString();
}

inline void PrintTo(const QVariant& value, std::ostream* out)
{
    if (!value.isValid()) {
        *out << "(invalid)";
        return;
    }
    *out << value.typeName() << "(";
    switch (value.typeId()) {
    case QMetaType::QByteArray: PrintTo(value.toByteArray(), out); break;
    case QMetaType::QDateTime: *out << value.toDateTime().toString(Qt::ISODateWithMs).toStdString(); break;
    default: *out << (value.isNull() ? std::string("null") : value.toString().toStdString());
    }
    *out << ")";
}

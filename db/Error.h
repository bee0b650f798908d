#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Every failure of the database layer: the text is the plain description
// that the user is shown.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    const QString& message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

// Another window or program held the database for longer than a
// connection waits (see setBusyTimeout()): nothing was done, and trying
// again later may succeed.
class BusyError : public Error {
public:
    using Error::Error;
};

// A value that was to go into a statement and was refused before anything
// ran (a key that is not a whole number, text that is not a date).
class InputError : public Error {
public:
    using Error::Error;
};

} // namespace db

#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Every failure of the database layer: the text is the plain description
// that the user is shown.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int code = 0, bool databaseWording = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code),
          m_databaseWording(databaseWording) {}
    const QString& message() const { return m_message; }
    int code() const { return m_code; }
    // Whether the text holds SQLite's own words for a failure it reported
    // ("no such rowid: 3"): exact for the log, but nothing a user can act
    // on, so a window may say in its own words what could not be done.
    bool databaseWording() const { return m_databaseWording; }

private:
    QString m_message;
    int m_code;
    bool m_databaseWording;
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

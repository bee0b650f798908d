/*
 * Runs a piece of work and turns what it throws into a message, a log line or a false result.
 * describeCurrentException rethrows the exception in flight to get readable text. guarded shows
 * input errors as warnings and other failures as critical messages; silently only logs;
 * openingWindows shows a message only for out of memory.
 */
#include "platform/Guard.h"

#include "db/Error.h"
#include "platform/Desktop.h"

#include <exception>
#include <new>

namespace platform {

QString describeCurrentException()
{
    try {
        // Rethrows the exception in flight, so this must only be called from inside a catch
        // handler; std::bad_alloc is caught before std::exception because it derives from it.
        throw;
    } catch (const db::Error& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("An unknown error occurred");
    }
}

bool guarded(QWidget* parent, const QLoggingCategory& log, const QString& whatFailed,
             const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const db::InputError& e) {
        warn(parent, e.message());
    } catch (...) {
        const QString why = describeCurrentException();
        qCInfo(log).noquote() << "Shown:" << whatFailed << why;
        // For example, "The note could not be saved." and "Out of memory" become the two texts
        // separated by an empty line.
        message(parent, whatFailed.isEmpty() ? why : whatFailed + QStringLiteral("\n\n") + why, kProgramTitle,
                Buttons::Ok, Icon::Critical);
    }
    return false;
}

void warn(QWidget* parent, const QString& text)
{
    message(parent, text, kProgramTitle, Buttons::Ok, Icon::Warning);
}

bool silently(const QLoggingCategory& log, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (...) {
        qCWarning(log).noquote() << "Left silent:" << describeCurrentException();
        return false;
    }
}

bool openingWindows(QWidget* parent, const QLoggingCategory& log, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const std::bad_alloc&) {
        qCWarning(log) << "A window could not be opened: out of memory";
        // Uses the default Ok button and no icon.
        message(parent, QStringLiteral("Out of memory\r\nToo Many windows are currently open"), kProgramTitle);
    } catch (...) {
        // Other failures are only logged; the user sees nothing.
        qCWarning(log).noquote() << "A window could not be opened:" << describeCurrentException();
    }
    return false;
}

} // namespace platform

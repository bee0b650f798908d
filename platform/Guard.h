#pragma once

#include <QLoggingCategory>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

// The program's title, shown on message boxes that name no other.
inline const QString kProgramTitle = QStringLiteral("Corvane Solo");
// The product name that some message boxes carry as their title.
inline const QString kProductName = QStringLiteral("Corvane");

// Runs a handler body. A failure never leaves the handler: the user sees a
// message box (the program's title, a critical icon) that says what failed
// and why, and false is returned. `whatFailed` is a whole sentence, such as
// "The member could not be saved."; it and the reason are logged under the
// caller's category at info level. Input the program refused (db::InputError)
// is said as a warning and not logged: the user was told what to change.
bool guarded(QWidget* parent, const QLoggingCategory& log, const QString& whatFailed,
             const std::function<void()>& body);

// A warning: the program's title, a warning icon, an OK button. Refused
// input is said so (guarded() says a db::InputError with it), and so is
// what the user should know before going on.
void warn(QWidget* parent, const QString& text);

// For handlers that end silently on a failure: silent toward the user, the
// failure and its reason are logged under the caller's category.
bool silently(const QLoggingCategory& log, const std::function<void()>& body);

// For handlers that open windows: running out of memory shows the failure's
// description and "Too Many windows are currently open"; every other failure
// ends the handler silently, logged under the caller's category.
bool openingWindows(QWidget* parent, const QLoggingCategory& log, const std::function<void()>& body);

// The plain text of the exception being handled.
QString describeCurrentException();

} // namespace platform

#pragma once

#include "platform/LockKeys.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class QPrinter;
class QWidget;

namespace platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No };

// A file dialog as the program describes it: a title, a filter in the
// "Description|pattern|Description|pattern" form, and a proposed file name.
struct FileDialogRequest {
    QString title;
    QString filter;
    QString fileName;
};

// A plain text document to print. Lines end at line breaks (CR LF or LF);
// a tab moves on to the next stop of eight characters; a line wider than the
// page wraps at a word boundary (or, for one long word, anywhere), and the
// text runs onto as many pages as it needs.
struct PrintJob {
    // The name the print queue shows.
    QString documentName;
    QString text;
};

// Everything the program asks of the desktop goes through here, so that a
// test can answer a message box, pick a file, see what was opened or
// printed, and set the clock.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons,
                           Icon icon) = 0;
    // The chosen file's full path, or an empty text when the user cancelled.
    virtual QString openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // Opens a file with the program the desktop associates with it.
    virtual bool shellOpen(QWidget* parent, const QString& path) = 0;
    // Prints the document on the system's default printer; throws
    // std::runtime_error when it cannot be printed.
    virtual void print(QWidget* parent, const PrintJob& job) = 0;

    // The per-user settings store: application name, section, key.
    virtual QVariant setting(const QString& application, const QString& section, const QString& key,
                             const QVariant& defaultValue) = 0;
    virtual void saveSetting(const QString& application, const QString& section, const QString& key,
                             const QVariant& value) = 0;

    virtual QDateTime now() = 0;
    // Milliseconds on a monotonic clock (unaffected by midnight or clock changes).
    virtual qint64 elapsedMs() = 0;

    // Caps Lock, Num Lock and Insert as the window system tells them now.
    virtual LockKeys lockKeys() = 0;
};

// The desktop in use: the real one unless a test installed another.
Desktop& desktop();
// Installs a desktop (not owned); nullptr goes back to the real one.
void setDesktop(Desktop* desktop);

// Paints the document on a printer that is set up: the default printer when
// the desktop prints, a PDF file when a test looks at the pages. Throws
// std::runtime_error when the printer cannot be started or fails.
void printDocument(QPrinter& printer, const PrintJob& job);

// Shorthands for the common message boxes.
Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons = Buttons::Ok,
               Icon icon = Icon::None);

// The filter of a file dialog in Qt's form: "All files (*.*)|*.*" becomes
// "All files (*)".
QString qtFileFilter(const QString& filter);

} // namespace platform

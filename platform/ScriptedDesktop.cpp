/*
 * Stands in for the desktop in tests. Each call that would show a box or dialog takes its answer
 * from a queue, falls back to a fixed answer when the queue is empty, hands the record to an
 * optional callback and then appends it to a list the test can inspect. Settings live in a hash,
 * and the monotonic clock is a counter that each read moves on.
 */
#include "platform/ScriptedDesktop.h"

#include <stdexcept>

namespace platform {

ScriptedDesktop::ScriptedDesktop() { setDesktop(this); }
ScriptedDesktop::~ScriptedDesktop() { setDesktop(nullptr); }

ScriptedDesktop::Shown ScriptedDesktop::lastMessage() const
{
    return messages.empty() ? Shown{} : messages.back();
}

QStringList ScriptedDesktop::messageTexts() const
{
    QStringList out;
    for (const Shown& s : messages) out << s.text;
    return out;
}

Answer ScriptedDesktop::message(QWidget*, const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    Shown shown{text, title, buttons, icon, Answer::Ok};
    // An OK-only box answers Ok and leaves the queue alone. A question with an empty queue answers
    // Cancel for OK/Cancel and No for anything else.
    if (buttons == Buttons::Ok) {
        shown.answer = Answer::Ok;
    } else if (!answers.empty()) {
        shown.answer = answers.front();
        answers.pop_front();
    } else {
        ++unanswered;
        shown.answer = buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    }
    // onMessage sees the answer already chosen, before the box is recorded.
    if (onMessage) onMessage(shown);
    messages.push_back(shown);
    return shown.answer;
}

QString ScriptedDesktop::fileDialog(bool save, const FileDialogRequest& request)
{
    QString answer;
    // With no queued path the dialog returns an empty text.
    if (!files.empty()) {
        answer = files.front();
        files.pop_front();
    }
    const Dialog dialog{save, request, answer};
    if (onDialog) onDialog(dialog);
    dialogs.push_back(dialog);
    return answer;
}

QString ScriptedDesktop::openFile(QWidget*, const FileDialogRequest& request) { return fileDialog(false, request); }
QString ScriptedDesktop::saveFile(QWidget*, const FileDialogRequest& request) { return fileDialog(true, request); }

bool ScriptedDesktop::shellOpen(QWidget*, const QString& path)
{
    opened << path;
    return !failShellOpen;
}

void ScriptedDesktop::print(QWidget*, const PrintJob& job)
{
    // A failing print throws before anything is recorded.
    if (failPrinting) throw std::runtime_error("No printer is installed on this computer.");
    printed.push_back(job);
}

QVariant ScriptedDesktop::setting(const QString& application, const QString& section, const QString& key,
                                  const QVariant& defaultValue)
{
    // One key joins the three parts with slashes: "app", "sec" and "key" become "app/sec/key".
    return settings.value(application + QLatin1Char('/') + section + QLatin1Char('/') + key, defaultValue);
}

void ScriptedDesktop::saveSetting(const QString& application, const QString& section, const QString& key,
                                  const QVariant& value)
{
    settings.insert(application + QLatin1Char('/') + section + QLatin1Char('/') + key, value);
}

qint64 ScriptedDesktop::elapsedMs()
{
    // Each read returns the current value and then advances it. With a step of 10, reads give 0,
    // 10, 20, and onElapsed gets the value returned.
    const qint64 now = elapsed;
    elapsed += elapsedStep;
    if (onElapsed) onElapsed(now);
    return now;
}

} // namespace platform

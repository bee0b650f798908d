#pragma once

#include "platform/Desktop.h"

#include <QHash>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace platform {

// A desktop for tests: message boxes and file dialogs take their answers
// from queues, and everything shown, opened or printed is recorded.
// Installs itself on construction and restores the real desktop when it goes.
class ScriptedDesktop final : public Desktop {
public:
    struct Shown {
        QString text;
        QString title;
        Buttons buttons;
        Icon icon;
        Answer answer;
    };
    struct Dialog {
        bool save;
        FileDialogRequest request;
        QString answer;
    };

    ScriptedDesktop();
    ~ScriptedDesktop() override;

    // Answers for the next message boxes, in order. A box with only an OK
    // button takes no answer from the queue. A question without a queued
    // answer is answered No (or Cancel) and counted in `unanswered`.
    std::deque<Answer> answers;
    // Paths for the next file dialogs, in order; an empty text cancels.
    std::deque<QString> files;

    std::vector<Shown> messages;
    std::vector<Dialog> dialogs;
    QStringList opened;
    std::vector<PrintJob> printed;
    int unanswered = 0;
    bool failPrinting = false;
    bool failShellOpen = false;

    // Called for every message box before it is answered (the box would be
    // on screen at that moment).
    std::function<void(const Shown&)> onMessage;
    // Called for every file dialog before it is answered (the dialog would
    // be on screen at that moment).
    std::function<void(const Dialog&)> onDialog;

    QHash<QString, QVariant> settings; // "application/section/key"

    QDateTime clock = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 0));
    qint64 elapsed = 0;
    // Each read of the monotonic clock moves it on by this much, so loops
    // that wait on it finish without real waiting.
    qint64 elapsedStep = 10;
    std::function<void(qint64)> onElapsed;

    // What the window system says of the lock keys; an empty key is one it
    // cannot tell (as Insert outside Windows).
    LockKeys locks = {false, false, std::nullopt};

    // The last message shown, or an empty record.
    Shown lastMessage() const;
    QStringList messageTexts() const;

    Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    QString openFile(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFile(QWidget* parent, const FileDialogRequest& request) override;
    bool shellOpen(QWidget* parent, const QString& path) override;
    void print(QWidget* parent, const PrintJob& job) override;
    QVariant setting(const QString& application, const QString& section, const QString& key,
                     const QVariant& defaultValue) override;
    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QVariant& value) override;
    QDateTime now() override { return clock; }
    qint64 elapsedMs() override;
    LockKeys lockKeys() override { return locks; }

private:
    QString fileDialog(bool save, const FileDialogRequest& request);
};

} // namespace platform

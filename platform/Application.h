#pragma once

#include <QApplication>

namespace platform {

// The program's application object. A failure that escapes an event handler
// is shown in a message box instead of ending the program.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform

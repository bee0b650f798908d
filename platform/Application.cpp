#include "platform/Application.h"

#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Log.h"

#include <QWidget>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("corvane"));
    // No display name: the window system would add it to every title bar,
    // and each window's title is exactly its own caption.
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString why = describeCurrentException();
        qCWarning(lcPlatform).noquote() << "A failure reached the event loop:" << why;
        message(qobject_cast<QWidget*>(receiver), QStringLiteral("The last action could not be completed.\n\n") + why,
                kProgramTitle, Buttons::Ok, Icon::Critical);
        return false;
    }
}

} // namespace platform

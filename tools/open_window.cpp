// Development aid: starts the program as usual (splash, main window) and then
// calls one of the main window's opener slots by name, so that windows whose
// menu entries are hidden can be tried on a real display.
//
//   open_window mnuDatabaseEditor_Click

#include "core/MDIBaseForm.h"
#include "core/frmLogin.h"
#include "platform/Application.h"

#include <QMetaObject>
#include <cstdio>

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: open_window SLOT\n");
        return 2;
    }
    frmLogin::instance()->load();
    MDIBaseForm* main = MDIBaseForm::existingInstance();
    if (!main || !QMetaObject::invokeMethod(main, args[0].toLatin1().constData())) {
        std::fprintf(stderr, "the main window has no slot %s\n", qPrintable(args[0]));
        return 1;
    }
    return app.exec();
}

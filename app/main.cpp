// Corvane Solo: a membership manager for a small organisation.

#include "core/MDIBaseForm.h"
#include "core/frmLogin.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    // The login window is loaded first; its load runs the start-up sequence
    // (splash, main window) and closes it again.
    MDIBaseForm::loginWindow()->load();
    return app.exec();
}

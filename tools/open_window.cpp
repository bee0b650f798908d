// Development aid: opens the main window and calls one of its public
// openers, so that windows reached only through hidden menu entries (or
// none) can be looked at.
//
//   open_window SLOT [TEXT]   e.g. open_window mnuNewUser_Click
//                                  open_window openUserWindow 1
//   open_window openClientRecord NAME MODE KEY
//                             e.g. open_window openClientRecord "New Member Information" New 0
//
// The main window opens without the splash and without a login; the program
// folder is the usual one (CORVANE_HOME points elsewhere).

#include "core/MDIBaseForm.h"
#include "platform/Application.h"

#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: open_window SLOT [TEXT]\n");
        return 2;
    }
    const QByteArray slot = argv[1];
    const QString text = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool withText = argc > 2;
    MDIBaseForm* main = MDIBaseForm::instance();
    main->show();
    main->setWindowTitle(QStringLiteral("Corvane : Solo"));
    QTimer::singleShot(0, main, [=] {
        if (argc > 4) {
            const bool called = QMetaObject::invokeMethod(main, slot.constData(), Q_ARG(QString, text),
                                                          Q_ARG(QString, QString::fromLocal8Bit(argv[3])),
                                                          Q_ARG(qlonglong, QByteArray(argv[4]).toLongLong()));
            if (!called) {
                std::fprintf(stderr, "MDIBaseForm has no slot %s(QString, QString, qlonglong)\n", slot.constData());
                QCoreApplication::exit(2);
            }
            return;
        }
        const bool called = withText ? QMetaObject::invokeMethod(main, slot.constData(), Q_ARG(QString, text))
                                     : QMetaObject::invokeMethod(main, slot.constData());
        if (!called) {
            std::fprintf(stderr, "MDIBaseForm has no slot %s\n", slot.constData());
            QCoreApplication::exit(2);
        }
    });
    return app.exec();
}

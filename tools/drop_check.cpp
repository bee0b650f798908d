// Development aid: drags files from one process and drops them on another,
// the way a file manager does, to try the member window's attachment list.
//
//   drop_check source FILE...   a small window at the screen's top left;
//                               dragging from it carries the files' URLs
//   drop_check target MEMBERID  the main window with that member's record
//                               open on its attachments tab; prints where the
//                               attachment list is on the screen
//
// scripts/drag-drop-check.sh runs both under a virtual display and moves the
// pointer between them with xdotool.

#include "core/MDIBaseForm.h"
#include "members/DisplayMembers.h"
#include "platform/Application.h"

#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <cstdio>

namespace {

class DragSource : public QLabel {
public:
    explicit DragSource(const QStringList& paths) : m_paths(paths)
    {
        setText(QStringLiteral("Drag me: %1 file(s)").arg(paths.size()));
        setAlignment(Qt::AlignCenter);
        setFrameStyle(QFrame::Box);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_pressed = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton)) return;
        if ((event->position().toPoint() - m_pressed).manhattanLength() < 4) return;
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : m_paths) urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("drag ended: %s\n", done == Qt::CopyAction ? "copied" : "refused");
        std::fflush(stdout);
    }

private:
    QStringList m_paths;
    QPoint m_pressed;
};

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("source")) {
        DragSource source(args.mid(1));
        source.setGeometry(0, 0, 220, 80);
        source.show();
        return app.exec();
    }
    if (args.size() == 2 && args[0] == QLatin1String("target")) {
        MDIBaseForm* main = MDIBaseForm::instance();
        main->setWindowTitle(QStringLiteral("Corvane : Solo"));
        main->setGeometry(260, 0, 900, 720);
        main->show();
        auto* member = new DisplayMembers;
        member->MemberId = args[1].toLongLong();
        member->setCaption(QStringLiteral("Corvane Member Information : Ann Lee"));
        member->showChild();
        member->SSTab1->setCurrentIndex(4);
        QTimer::singleShot(500, [member] {
            QWidget* list = member->lstAttachement->viewport();
            const QPoint at = list->mapToGlobal(QPoint(0, 0));
            std::printf("list %d %d %d %d\n", at.x(), at.y(), list->width(), list->height());
            std::fflush(stdout);
        });
        return app.exec();
    }
    std::fprintf(stderr, "usage: drop_check source FILE... | drop_check target MEMBERID\n");
    return 2;
}

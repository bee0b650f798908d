#include "common/StatusBar.h"

#include "db/DateTime.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

namespace common {

QStatusBar* keysAndClockBar(QWidget* parent)
{
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const QString texts[] = {QStringLiteral("CAPS"), QStringLiteral("NUM"), QStringLiteral("INS"), QString(), QString()};
    QLabel* panels[5];
    for (int i = 0; i < 5; ++i) {
        panels[i] = new QLabel(texts[i], bar);
        panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panels[i]->setMinimumWidth(platform::twipsToPixels(1440));
        panels[i]->setAlignment(Qt::AlignCenter);
        bar->addWidget(panels[i]);
    }
    auto tick = [time = panels[3], date = panels[4]] {
        const QDateTime now = platform::desktop().now();
        time->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
        date->setText(db::shortDateText(now.date()));
    };
    auto* clock = new QTimer(bar);
    clock->setInterval(1000);
    QObject::connect(clock, &QTimer::timeout, bar, tick);
    clock->start();
    tick();
    return bar;
}

} // namespace common

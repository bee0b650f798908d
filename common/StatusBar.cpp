#include "common/StatusBar.h"

#include "db/DateTime.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <algorithm>

namespace common {

KeyStatusBar::KeyStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    const QString texts[] = {QStringLiteral("CAPS"), QStringLiteral("NUM"), QStringLiteral("INS"), QString(),
                             QString()};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(texts[i], this);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panel->setMinimumWidth(platform::twipsToPixels(1440));
        panel->setAlignment(Qt::AlignCenter);
        addWidget(panel);
        m_panels << panel;
    }
    m_time = m_panels[3];
    m_date = m_panels[4];
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &KeyStatusBar::updateClock);
    updateClock();
}

void KeyStatusBar::start() { m_clock->start(); }

void KeyStatusBar::setPanelWidth(int pixels)
{
    for (QLabel* panel : m_panels) panel->setFixedWidth(std::max(0, pixels));
}

void KeyStatusBar::updateClock()
{
    const QDateTime now = platform::desktop().now();
    m_time->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    m_date->setText(db::shortDateText(now.date()));
}

QStatusBar* keysAndClockBar(QWidget* parent)
{
    auto* bar = new KeyStatusBar(parent);
    bar->start();
    return bar;
}

} // namespace common

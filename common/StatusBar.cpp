#include "common/StatusBar.h"

#include "db/DateTime.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace common {

namespace {

// The lock keys, one state for the whole program, shared by every status
// bar. It reads the window system only on the events that can change a key
// (a lock key pressed or released, the program made active), never on a
// timer.
class LockKeyWatch : public QObject {
    Q_OBJECT
public:
    static LockKeyWatch& instance()
    {
        static QPointer<LockKeyWatch> watch;
        if (!watch) watch = new LockKeyWatch(QCoreApplication::instance());
        return *watch;
    }

    bool capsLock() const { return m_capsLock; }
    bool numLock() const { return m_numLock; }
    bool insert() const { return m_insert; }

    // Asks the window system again.
    void refresh() { take(platform::desktop().lockKeys()); }

signals:
    void lockKeysChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A key event reaches the window first and then the widgets
            // that may pass it on; it counts once, at the window.
            if (watched->isWindowType()) keyEvent(*static_cast<QKeyEvent*>(event));
            break;
        case QEvent::ApplicationStateChange:
            if (watched == QCoreApplication::instance()
                && static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive)
                refresh();
            break;
        default: break;
        }
        return false;
    }

private:
    explicit LockKeyWatch(QObject* parent) : QObject(parent)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Takes the window system's word for the keys it can tell.
    void take(const platform::LockKeys& told)
    {
        bool changed = false;
        for (auto [state, key] : {std::pair{&m_capsLock, told.capsLock}, std::pair{&m_numLock, told.numLock},
                                  std::pair{&m_insert, told.insert}}) {
            if (!key || *key == *state) continue;
            *state = *key;
            changed = true;
        }
        if (changed) emit lockKeysChanged();
    }

    void keyEvent(const QKeyEvent& key)
    {
        using Told = std::optional<bool> platform::LockKeys::*;
        // The window system's word on the key, and the state the program
        // keeps when there is none.
        const auto [told, own] = [&]() -> std::pair<Told, bool*> {
            switch (key.key()) {
            case Qt::Key_CapsLock: return {&platform::LockKeys::capsLock, &m_capsLock};
            case Qt::Key_NumLock: return {&platform::LockKeys::numLock, &m_numLock};
            case Qt::Key_Insert: return {&platform::LockKeys::insert, &m_insert};
            default: return {nullptr, nullptr};
            }
        }();
        if (!own) return;
        // Where the window system tells the key, it is asked after the press
        // and after the release (a lock may come off on the release);
        // otherwise each press turns the program's own state over.
        const platform::LockKeys keys = platform::desktop().lockKeys();
        if (!(keys.*told) && key.type() == QEvent::KeyPress && !key.isAutoRepeat()) {
            *own = !*own;
            emit lockKeysChanged();
        }
        take(keys);
    }

    bool m_capsLock = false;
    bool m_numLock = false;
    bool m_insert = false;
};

} // namespace

KeyStatusBar::KeyStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    // Docked over a window's other controls, it hides what lies beneath.
    setAutoFillBackground(true);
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

    LockKeyWatch& keys = LockKeyWatch::instance();
    connect(&keys, &LockKeyWatch::lockKeysChanged, this, &KeyStatusBar::showLockKeys);
    keys.refresh();
    showLockKeys();
}

void KeyStatusBar::showLockKeys()
{
    const LockKeyWatch& keys = LockKeyWatch::instance();
    m_panels[0]->setEnabled(keys.capsLock());
    m_panels[1]->setEnabled(keys.numLock());
    m_panels[2]->setEnabled(keys.insert());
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

#include "StatusBar.moc"

#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;
class QTimer;
class QWidget;

namespace common {

// The status bar of the explorer windows and the document library: five
// panels (StatusBar1Panel1 to 5) for Caps Lock, Num Lock, Insert, the time
// and the date. Qt cannot read the state of the lock keys on every desktop,
// so those panels show their names. Once started, the time and the date
// follow the desktop's clock, checked every second.
class KeyStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit KeyStatusBar(QWidget* parent);

    // The clock runs from now on.
    void start();
    // Gives each of the five panels this width.
    void setPanelWidth(int pixels);

private:
    void updateClock();

    QLabel* m_time = nullptr;
    QLabel* m_date = nullptr;
    QList<QLabel*> m_panels;
    QTimer* m_clock = nullptr;
};

// A status bar of keys and clock whose clock runs already.
QStatusBar* keysAndClockBar(QWidget* parent);

} // namespace common

#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;
class QTimer;
class QWidget;

namespace common {

// The status bar of the explorer windows and the document library: five
// panels (StatusBar1Panel1 to 5) for Caps Lock, Num Lock, Insert, the time
// and the date. As on a desktop's status bar, a key's panel shows its name
// when the key is on and the name greyed (the panel disabled) when it is
// off. The keys are read when the bar is made, when one of them is pressed
// and when the program becomes active again (the user may have pressed one
// in another program); a key the window system cannot tell is kept by the
// program itself, toggled by its presses. Once started, the time and the
// date follow the desktop's clock, checked every second.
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
    void showLockKeys();

    QLabel* m_time = nullptr;
    QLabel* m_date = nullptr;
    QList<QLabel*> m_panels;
    QTimer* m_clock = nullptr;
};

// A status bar of keys and clock whose clock runs already.
QStatusBar* keysAndClockBar(QWidget* parent);

} // namespace common

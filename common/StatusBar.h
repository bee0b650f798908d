#pragma once

class QStatusBar;
class QWidget;

namespace common {

// The status bar of the explorer windows: five panels (StatusBar1Panel1 to
// 5) for Caps Lock, Num Lock, Insert, the time and the date. Qt cannot read
// the state of the lock keys on every desktop, so those panels show their
// names. The time and the date follow the desktop's clock, checked every
// second.
QStatusBar* keysAndClockBar(QWidget* parent);

} // namespace common

#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace common {

// The hourglass while a window works (reading a long list, moving a file
// into or out of the database), back to the usual pointer however the work
// ends.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace common

#pragma once

#include <optional>

namespace platform {

// The state of the lock keys (on: the light is lit, or for Insert, the
// keyboard is in insert rather than overwrite mode). A key whose state the
// window system cannot tell is left empty: Insert everywhere but Windows,
// and every key where there is no query (Wayland, the offscreen platform).
struct LockKeys {
    std::optional<bool> capsLock;
    std::optional<bool> numLock;
    std::optional<bool> insert;
};

// Asks the window system, now: X11 through its keyboard extension, Windows
// through the keys' toggle states. One short request, for use when a key
// has been pressed or the program has become active, not for polling.
LockKeys systemLockKeys();

} // namespace platform

#include "platform/LockKeys.h"

#include <QGuiApplication>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(CORVANE_X11) && QT_CONFIG(xcb)
// Last: Xlib defines macros (None, Bool, Status, ...) that clash with names
// elsewhere, so nothing follows it.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

namespace platform {

#if defined(Q_OS_WIN)

LockKeys systemLockKeys()
{
    // The low bit of a key's state is its toggle.
    auto toggled = [](int key) { return (GetKeyState(key) & 1) != 0; };
    return {toggled(VK_CAPITAL), toggled(VK_NUMLOCK), toggled(VK_INSERT)};
}

#elif defined(CORVANE_X11) && QT_CONFIG(xcb)

LockKeys systemLockKeys()
{
    // Only on the X11 platform itself: another platform (offscreen) may
    // still offer an X connection, which is not the one the user types on.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return {};
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return {};
    LockKeys keys;
    // Caps Lock locks the Lock modifier; Num Lock locks whichever modifier
    // the keyboard map gives it (usually Mod2).
    keys.capsLock = (state.locked_mods & LockMask) != 0;
    if (const unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock))
        keys.numLock = (state.locked_mods & numLock) != 0;
    return keys;
}

#else

LockKeys systemLockKeys() { return {}; }

#endif

} // namespace platform

#pragma once
// What the window system under the program lets a client know and do. A Wayland compositor
// reports neither a minimised state nor a window's position, and places windows itself; X11
// (and the offscreen platform of the tests) does all of it.

#include <QGuiApplication>
#include <QLatin1String>

namespace hangarnet {

inline bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Whether a minimised window says so (QWidget::isMinimized, WindowStateChange).
inline bool WindowSystemReportsMinimisedState() {
    return !OnWayland();
}

// Whether move() places a window and pos() tells where the window is.
inline bool WindowSystemLetsClientsPlaceWindows() {
    return !OnWayland();
}

}  // namespace hangarnet

#pragma once
// The window's urgency hint: the taskbar marks the window until the player comes back to it. On
// X11 it is the ICCCM urgency flag of WM_HINTS, which window managers and taskbars show (and
// which stays until the program takes it back); elsewhere Qt's alert, as far as the platform
// has one.

class QWindow;

namespace hangarnet {

void SetUrgencyHint(QWindow& window, bool urgent);

}  // namespace hangarnet

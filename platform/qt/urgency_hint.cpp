#include "platform/qt/urgency_hint.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef HANGARNET_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace hangarnet {

namespace {

#ifdef HANGARNET_HAVE_XCB
// WM_HINTS is nine 32-bit values; the first holds the flags, bit 8 of which is the urgency.
constexpr std::uint32_t kUrgencyFlag = 1u << 8;
constexpr std::uint32_t kHintValues = 9;

bool SetX11UrgencyFlag(QWindow& window, bool urgent) {
    // Only the xcb platform has a display connection behind this interface (the offscreen one
    // may answer it without any).
    if (QGuiApplication::platformName() != QLatin1String("xcb") || window.handle() == nullptr)
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The hints Qt has set (input, initial state, group) stay as they are.
    std::array<std::uint32_t, kHintValues> hints{};
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kHintValues);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32) {
            const auto values = std::min<std::uint32_t>(
                static_cast<std::uint32_t>(xcb_get_property_value_length(reply)) / 4, kHintValues);
            std::memcpy(hints.data(), xcb_get_property_value(reply), values * 4);
        }
        std::free(reply);
    }
    const std::uint32_t flags = urgent ? hints[0] | kUrgencyFlag : hints[0] & ~kUrgencyFlag;
    if (flags == hints[0]) return true;
    hints[0] = flags;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                        32, kHintValues, hints.data());
    xcb_flush(connection);
    return true;
}
#endif

}  // namespace

void SetUrgencyHint(QWindow& window, bool urgent) {
#ifdef HANGARNET_HAVE_XCB
    if (SetX11UrgencyFlag(window, urgent)) return;
#endif
    if (urgent) window.alert(0);
}

}  // namespace hangarnet

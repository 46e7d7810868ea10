#pragma once
// Where an event from Qt (socket, timer, HTTP reply) enters a lobby handler. Qt's event loop
// must never be left by an exception, so what escapes the handler is caught here and shown
// through the error handler once the handler has returned.

#include <QtGlobal>

#include <exception>
#include <string>
#include <utility>

#include "platform/qt/qt_adapters.h"

namespace hangarnet {

template <typename Handler>
void RunHandler(const ErrorHandler& show_error, Handler&& handler) {
    std::string text;
    try {
        std::forward<Handler>(handler)();
        return;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown error";
    }
    if (show_error) {
        show_error(text);
    } else {
        qWarning("%s", text.c_str());
    }
}

}  // namespace hangarnet

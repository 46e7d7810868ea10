#include "platform/qt/font_warm_up.h"

#ifdef HANGARNET_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

namespace hangarnet {

FontWarmUp::FontWarmUp() {
#ifdef HANGARNET_HAVE_FONTCONFIG
    try {
        // FcInit loads the default configuration once; Qt's font database later finds it made.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the fonts load when first used, as they would without this.
    }
#endif
}

FontWarmUp::~FontWarmUp() {
    Wait();
}

void FontWarmUp::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace hangarnet

#pragma once
// Fontconfig reads its configuration and its font caches the first time any font is asked for:
// milliseconds the main window's first text box would otherwise wait for. Started before the
// application connects to the window system, that reading runs beside it on another core.

#include <thread>

namespace hangarnet {

class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Returns once fontconfig is ready; call it before the first widget is made.
    void Wait();

  private:
    std::thread thread_;
};

}  // namespace hangarnet

#pragma once
// Web addresses open in the desktop's browser.

#include "core/ports/browser.h"

namespace hangarnet {

class QtBrowser : public Browser {
  public:
    void OpenUrl(std::string_view url) override;
};

}  // namespace hangarnet

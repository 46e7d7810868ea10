#pragma once
// Opens an address in the user's web browser; failures are not reported.

#include <string_view>

namespace hangarnet {

class Browser {
  public:
    virtual ~Browser() = default;
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace hangarnet

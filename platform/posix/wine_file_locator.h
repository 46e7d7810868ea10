#pragma once
// Windows paths through the Wine prefix's drive links, names matched without regard to case.

#include <filesystem>
#include <string_view>

#include "core/ports/file_locator.h"
#include "platform/posix/code_page_path.h"

namespace hangarnet {

class WineFileLocator : public FileLocator {
  public:
    explicit WineFileLocator(std::filesystem::path wine_prefix);
    // The code page of the paths the core passes (they come from the settings file).
    void SetCodePage(int code_page);
    // The native path, or an empty path when the Windows path names nothing on this machine
    // (a network share): opening it fails with a clear error and nothing is written elsewhere.
    std::filesystem::path Resolve(const std::filesystem::path& base,
                                  std::string_view windows_path) const override;

  private:
    std::filesystem::path prefix_;
    int code_page_ = kDefaultCodePage;
};

}  // namespace hangarnet

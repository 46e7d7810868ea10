// The one place where the core's Windows paths become paths of this machine.

#include "platform/posix/wine_file_locator.h"

#include "platform/posix/windows_path.h"

namespace hangarnet {

WineFileLocator::WineFileLocator(std::filesystem::path wine_prefix)
    : prefix_(std::move(wine_prefix)) {}

void WineFileLocator::SetCodePage(int code_page) {
    code_page_ = code_page;
}

std::filesystem::path WineFileLocator::Resolve(const std::filesystem::path& base,
                                               std::string_view windows_path) const {
    return ResolveWindowsPath(CodePageToUtf8(code_page_, windows_path), base, prefix_).path;
}

}  // namespace hangarnet

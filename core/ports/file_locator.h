#pragma once
// Where files named the Windows way live on this machine: "\log\old.htm" under the program
// folder, "C:\IL2\il2.exe" through the Wine prefix's drives, "host.log" in the working folder.

#include <filesystem>
#include <string_view>

namespace hangarnet {

class FileLocator {
  public:
    virtual ~FileLocator() = default;
    // A path with a drive letter is found through the drives; any other is taken below `base`
    // (a leading backslash included).
    virtual std::filesystem::path Resolve(const std::filesystem::path& base,
                                          std::string_view windows_path) const = 0;
};

}  // namespace hangarnet

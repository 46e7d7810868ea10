#pragma once
// Where the Wine prefix is: the folder that holds the registry files and the drive links.

#include <filesystem>

namespace hangarnet {

// WINEPREFIX when it is set and not empty, else ".wine" in the user's home folder (HOME, else
// the password database). Empty when neither is known. The folder need not exist.
std::filesystem::path WinePrefixFromEnvironment();

}  // namespace hangarnet

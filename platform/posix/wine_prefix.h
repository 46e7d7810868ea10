#pragma once
// Where the Wine prefix is: the folder that holds the registry files and the drive links, and
// the prefix the simulator is started in.

#include <filesystem>
#include <string_view>

namespace hangarnet {

// WINEPREFIX when it is set and not empty, else ".wine" in the user's home folder (HOME, else
// the password database). Empty when neither is known. The folder need not exist.
std::filesystem::path WinePrefixFromEnvironment();

// The prefix the program uses: the "WinePrefix" setting when it is not empty, else the one
// above. The setting names a folder of this machine: "~" or "~/" at its start stands for the
// home folder, and a relative path is taken from the current folder (Wine wants an absolute
// one). Its bytes are the folder's name when they are UTF-8, as the file system has them, and
// text in the settings file's code page otherwise (an editor may have saved the file so).
std::filesystem::path ChooseWinePrefix(std::string_view setting, int code_page);

}  // namespace hangarnet

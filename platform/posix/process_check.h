#pragma once
// Whether a program is running, from /proc. A process matches an executable name when, without
// regard to case, the name equals
//  - its "comm" (the kernel's short name: the executable's file name, which Wine sets to the
//    Windows program's name, e.g. "il2fb.exe"), or, when the kernel cut it to 15 bytes and the
//    name is longer, the name's first 15 bytes equal it (a character cut in two is left out);
//  - or its first argument, or the file-name part of that argument after its last "/" or "\"
//    (under Wine argv[0] is "C:\Games\IL2\il2fb.exe"). While Wine's loader still starts the
//    program, the first arguments name the loader (".../wine64", ".../wine64-preloader", or
//    the shell running the "wine" script) and the program's path follows: then the first
//    argument after them counts, and only that one.
// Zombies (ended but not yet reaped) do not count. A process that ends while the list is read,
// or whose files cannot be read, is passed over.

#include <filesystem>
#include <string_view>

namespace hangarnet {

// True when a process matches. procRoot is the proc file system's mount point (a folder laid
// out like it in tests). False when nothing matches, the name is empty or procRoot cannot be
// listed.
bool IsProcessRunning(std::string_view executableName,
                      const std::filesystem::path& procRoot = "/proc");

// The matching rule above for one process, given its comm and its first argument.
bool ProcessMatches(std::string_view executableName, std::string_view comm,
                    std::string_view firstArgument);

}  // namespace hangarnet

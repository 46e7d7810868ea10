#pragma once
// Turning the paths the client writes in Windows form into paths on this machine. Every file
// the client opens, creates or checks goes through ResolveWindowsPath, so two spellings of one
// folder ("\log\old.htm" and "\Log\Lobby.htm") always meet in the same folder on disk.
//
// Rules:
//  - Both "\" and "/" separate parts; runs of separators count as one; a trailing one is dropped.
//  - "D:\Games\IL2\il2.exe", "D:" and "D:Games" (taken as "D:\Games") go through the Wine
//    prefix's drive links: <prefix>/dosdevices/d: (the drive letter in either case).
//  - A path starting with "/" is a native absolute path and is used as it is.
//  - "\\?\D:\..." is read as "D:\...", and "\\?\unix\home\..." as the native "/home/...".
//    Other paths starting with two separators (network shares, devices) are refused.
//  - Everything else is relative to the given base folder, and so is a path that starts with
//    a single "\": on Windows it would name the root of the current drive, but the client only
//    writes such paths after a folder name (program folder + "\log\old.htm") or means its own
//    folder by them, and on this machine the current drive has no meaning.
//  - "." parts are dropped and ".." removes the part before it; on a drive or a native root it
//    never climbs above the root; in a relative path it may climb above the base folder.
//  - Parts are matched on disk one by one: a part that exists as written is used; otherwise an
//    entry of that folder whose name is equal without regard to case is used (when several are,
//    the one first in byte order); from the first part that exists in no case on, the rest is
//    kept as written. Only the parts of the given path are matched, never the base folder's or
//    the prefix's own.

#include <filesystem>
#include <string>
#include <string_view>

namespace hangarnet {

struct ResolvedPath {
    std::filesystem::path path;  // the native path; empty when it could not be resolved
    std::string error;           // why not, in words for a message

    explicit operator bool() const { return error.empty(); }
};

// Resolves a Windows or native path, given in UTF-8 (convert lobby or settings text from its
// code page first). baseFolder is the folder relative paths start from (the process's current
// folder when empty); winePrefix holds the drive links (WinePrefixFromEnvironment()).
ResolvedPath ResolveWindowsPath(std::string_view path, const std::filesystem::path& baseFolder,
                                const std::filesystem::path& winePrefix);

}  // namespace hangarnet

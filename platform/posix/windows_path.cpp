/*
 * Turns a Windows or native path into a native one in three steps. First a root is picked: a
 * drive's link under the prefix's dosdevices folder, "/" for native paths, or the base or current
 * folder. Then the rest is cut into parts, with "." and ".." applied lexically. Finally MatchParts
 * walks the disk part by part. Failures come back as an empty path with text explaining why.
 */
#include "platform/posix/windows_path.h"

#include <optional>
#include <vector>

#include "platform/posix/case_fold.h"

namespace fs = std::filesystem;

namespace hangarnet {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char LowerAscii(char c) {
    // Adding 32 maps 'A'..'Z' to 'a'..'z'; every other byte, UTF-8 ones included, is returned
    // unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

std::vector<std::string_view> SplitParts(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos < path.size()) {
        while (pos < path.size() && IsSeparator(path[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < path.size() && !IsSeparator(path[pos]))
            ++pos;
        // Empty runs between separators are not kept, so "\a\\b/" gives the parts a and b.
        if (pos > start) parts.push_back(path.substr(start, pos - start));
    }
    return parts;
}

// Applies "." and ".." lexically. Returns how many ".." climbed above the first part.
std::size_t Normalize(std::vector<std::string_view>& parts) {
    // Example: "..\..\x" keeps x and returns 2; "a\..\..\b" keeps b and returns 1.
    std::vector<std::string_view> kept;
    std::size_t above = 0;
    for (std::string_view part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            if (kept.empty()) {
                ++above;
            } else {
                kept.pop_back();
            }
            continue;
        }
        kept.push_back(part);
    }
    parts = std::move(kept);
    return above;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // symlink_status looks at the entry itself, so a link whose target is missing still counts as
    // existing; any error counts as not existing.
    return fs::exists(fs::symlink_status(path, error));
}

// The entry of folder whose name equals part without regard to case, first in byte order.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, std::string_view part) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return std::nullopt;
    const std::string wanted = FoldCase(part);
    std::optional<std::string> best;
    // A read error partway through ends the scan, and the best match found so far is returned.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        // Example: for "LOG", both "Log" and "log" match, and "Log" wins because 'L' sorts before
        // 'l'.
        if (FoldCase(name) == wanted && (!best || name < *best)) best = std::move(name);
    }
    return best;
}

fs::path MatchParts(fs::path current, const std::vector<std::string_view>& parts) {
    bool matching = true;
    for (std::string_view part : parts) {
        // After the first part found in no case, later parts are appended as written without
        // touching the disk.
        if (matching) {
            fs::path exact = current / part;
            if (Exists(exact)) {
                current = std::move(exact);
                continue;
            }
            if (std::optional<std::string> found = FindIgnoringCase(current, part)) {
                current /= *found;
                continue;
            }
            matching = false;
        }
        current /= part;
    }
    return current;
}

ResolvedPath Failure(std::string error) {
    return ResolvedPath{{}, std::move(error)};
}

std::optional<std::string> FindDriveLink(const fs::path& dosdevices, char letter) {
    const std::string name{LowerAscii(letter), ':'};
    // The lower-case link name is tried first, e.g. "d:" for "D:\Games", then any spelling of it.
    if (Exists(dosdevices / name)) return name;
    return FindIgnoringCase(dosdevices, name);
}

}  // namespace

ResolvedPath ResolveWindowsPath(std::string_view path, const fs::path& baseFolder,
                                const fs::path& winePrefix) {
    if (path.empty()) return Failure("the path is empty");
    if (path.find('\0') != std::string_view::npos) {
        return Failure("the path contains a NUL character");
    }

    std::string_view rest = path;
    // A single leading "/" marks a native path; "//" does not, and falls through to the
    // two-separator checks below.
    bool native = path[0] == '/' && (path.size() == 1 || !IsSeparator(path[1]));
    if (rest.size() >= 4 && IsSeparator(rest[0]) && IsSeparator(rest[1]) && rest[2] == '?' &&
        IsSeparator(rest[3])) {
        rest.remove_prefix(4);
        if (rest.size() >= 4 && EqualsIgnoringCase(rest.substr(0, 4), "unix") &&
            (rest.size() == 4 || IsSeparator(rest[4]))) {
            rest.remove_prefix(4);
            native = true;
        } else if (!HasDrive(rest)) {
            return Failure("the path " + std::string(path) + " is not supported");
        }
    } else if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
        return Failure("network and device paths are not supported: " + std::string(path));
    }

    fs::path root;
    bool relative = false;
    if (HasDrive(rest)) {
        const char letter = rest[0];
        // With no prefix, a drive path is refused rather than read as relative.
        if (winePrefix.empty()) {
            return Failure("drive " + std::string{letter} +
                           ": is not mapped: no Wine prefix is known");
        }
        const fs::path dosdevices = winePrefix / "dosdevices";
        std::optional<std::string> link = FindDriveLink(dosdevices, letter);
        if (!link) {
            return Failure("drive " + std::string{letter} + ": is not mapped in " +
                           dosdevices.string());
        }
        root = dosdevices / *link;
        // Only "D:" is removed, so "D:Games" leaves Games as the first part under the drive root.
        rest.remove_prefix(2);
    } else if (native) {
        root = "/";
    } else {
        relative = true;
        if (baseFolder.empty()) {
            std::error_code error;
            root = fs::current_path(error);
            if (error) return Failure("the current folder is unknown: " + error.message());
        } else {
            root = baseFolder;
        }
    }

    std::vector<std::string_view> parts = SplitParts(rest);
    std::size_t above = Normalize(parts);
    // The count from Normalize is used only here; for drive and native roots extra ".." parts are
    // simply dropped.
    if (relative) {
        root = root.lexically_normal();
        // Example: base "/home/u/game/" has an empty filename after normalizing; parent_path gives
        // "/home/u/game", so one ".." then climbs to "/home/u".
        if (!root.has_filename()) root = root.parent_path();  // a trailing separator
        // The loop stops at a root such as "/", whose relative path is empty, so surplus ".."
        // parts are ignored there.
        for (; above > 0 && root.has_relative_path(); --above)
            root = root.parent_path();
    }
    return ResolvedPath{MatchParts(std::move(root), parts), {}};
}

}  // namespace hangarnet

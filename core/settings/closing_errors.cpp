/*
 * Keeps the errors of a closing run in a file beside the settings and hands them back once at the
 * next start. KeepClosingErrors appends one line per call, so errors of several closings pile up;
 * TakeClosingErrors reads the whole file, removes it, trims it and cuts long text.
 */
#include "core/settings/closing_errors.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/settings/file_replace.h"

namespace hangarnet {

namespace {
// Enough for every error one closing can have; a file that grew from many closings is cut.
constexpr std::size_t kShownBytes = 4096;
}  // namespace

std::filesystem::path ClosingErrorsPathFor(const std::filesystem::path& settings_file) {
    std::filesystem::path path = settings_file;
    path.replace_extension(".closing-errors");
    return path;
}

bool KeepClosingErrors(const std::filesystem::path& file, std::string_view text) {
    // O_APPEND puts each closing's line after those of earlier closings; a new file is owner-only
    // (0600).
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string line(text);
    line += '\n';
    bool written = true;
    // A short write goes on from where it stopped; a write that returns nothing or fails ends the
    // loop, and the result is false.
    for (std::string_view rest = line; written && !rest.empty();) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        written = n > 0;
        if (written) rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::close(fd) == 0 && written;
}

std::optional<std::string> TakeClosingErrors(const std::filesystem::path& file) {
    FileBytes kept = ReadFileBytes(file);
    if (kept.status != ReadStatus::Ok) return std::nullopt;
    ::unlink(file.c_str());
    std::string& text = kept.bytes;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // A 5000-byte text keeps its first 4096 bytes, followed by "...".
    if (text.size() > kShownBytes) text = text.substr(0, kShownBytes) + "...";
    // A file of nothing but newlines counts as none kept.
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace hangarnet

/*
 * Files chat records into an archive whose newest part lives at newest_. Once that part reaches
 * kArchivePartBytes, FileInFront renames it to stem.N.ext, where N is one past the highest number
 * found by NumberedParts, and the record then begins a new newest part. Each record is written in
 * front of the newest part's old bytes, which are copied with CR LF endings. Parts lists the
 * newest part, if it exists, then the numbered parts, highest number first.
 */
#include "core/chat/chat_archive.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "core/settings/file_replace.h"

namespace hangarnet {

namespace fs = std::filesystem;

// Example: "a\rb\r\nc" gives "a\r\n" (lone CR), then "b\r\n" copied as it is, then "c\r\n" (no
// ending). The CR search stops at the line's LF, so only a CR directly before that LF counts as
// part of a CR LF.
void AppendCrLfLines(std::string& out, std::string_view text) {
    // Lines already ending in CR LF (everything this program wrote) are copied as they are.
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const auto* lf = static_cast<const char*>(std::memchr(at, '\n', end - at));
        const char* line_end = lf ? lf : end;
        const auto* cr = static_cast<const char*>(std::memchr(at, '\r', line_end - at));
        if (cr && cr + 1 == lf) {  // CR LF
            out.append(at, lf + 1);
            at = lf + 1;
            continue;
        }
        const char* stop = cr ? cr : line_end;  // a lone CR, a lone LF or the end
        out.append(at, stop);
        out += "\r\n";
        at = stop == end ? end : stop + 1;
    }
}

// Example: a newest part "chat.html" with number 3 gives "chat.3.html" in the same folder.
fs::path ChatArchive::NumberedPart(std::uint64_t number) const {
    fs::path part = newest_;
    part.replace_filename(newest_.stem().string() + "." + std::to_string(number) +
                          newest_.extension().string());
    return part;
}

// A name matches only as stem, dot, number, extension, with a number of digits alone, no leading
// zero, and one that fits in 64 bits. A directory error ends the scan quietly, returning whatever
// was found before it. The list is sorted highest number first.
std::vector<std::pair<std::uint64_t, fs::path>> ChatArchive::NumberedParts() const {
    std::vector<std::pair<std::uint64_t, fs::path>> parts;
    const std::string stem = newest_.stem().string() + ".";
    const std::string extension = newest_.extension().string();
    std::error_code error;
    const fs::path folder = newest_.has_parent_path() ? newest_.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= stem.size() + extension.size() || name.rfind(stem, 0) != 0 ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        const char* first = name.data() + stem.size();
        const char* last = name.data() + name.size() - extension.size();
        std::uint64_t number = 0;
        const auto [stop, failure] = std::from_chars(first, last, number);
        // The length check above leaves at least one byte between stem and extension, so reading
        // the first character is within the name.
        if (failure == std::errc() && stop == last && *first != '0')
            parts.emplace_back(number, it->path());
    }
    std::sort(parts.begin(), parts.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    return parts;
}

std::vector<fs::path> ChatArchive::Parts() const {
    std::vector<fs::path> parts;
    std::error_code error;
    if (fs::exists(newest_, error)) parts.push_back(newest_);
    for (auto& [number, path] : NumberedParts())
        parts.push_back(std::move(path));
    return parts;
}

// Returns an error message, or nullopt on success. A newest part whose size can't be read, such as
// a missing one, is not filed away.
std::optional<std::string> ChatArchive::FileInFront(std::string_view record) const {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(newest_, error);
    if (!error && size >= kArchivePartBytes) {
        const auto numbered = NumberedParts();
        // With parts numbered 2 and 4 the full part becomes number 5; with none it becomes number
        // 1.
        const fs::path full = NumberedPart(numbered.empty() ? 1 : numbered.front().first + 1);
        // A part is never written over, so a number taken by some other file stops the filing.
        if (fs::exists(full, error))
            return WriteError(full, std::make_error_code(std::errc::file_exists)).what();
        fs::rename(newest_, full, error);
        if (error) return WriteError(full, error).what();
    }
    // After a rename the newest path holds no file, so the record begins the new part.
    const FileBytes old = ReadFileBytes(newest_);
    if (old.status == ReadStatus::Failed) {
        // Rewriting an archive that cannot be read would lose its records.
        return "Unable to read " + newest_.string() + ": " + old.cause.message();
    }
    std::string content;
    // The extra sixty-fourth leaves room for the CRs that AppendCrLfLines may add; it is only a
    // hint.
    content.reserve(record.size() + old.bytes.size() + old.bytes.size() / 64);
    content += record;
    AppendCrLfLines(content, old.bytes);
    try {
        if (old.status == ReadStatus::Missing && newest_.has_parent_path()) {
            fs::create_directories(newest_.parent_path());
        }
        ReplaceFile(newest_, content, 0644);
    } catch (const WriteError& e) {
        return e.what();
    } catch (const fs::filesystem_error& e) {
        return WriteError(newest_, e.code()).what();
    }
    return std::nullopt;
}

}  // namespace hangarnet

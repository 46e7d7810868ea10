#pragma once
// The chat archive on disk, in parts of bounded size. The newest part is the file the program is
// given (<program folder>/Log/old.htm); its records are newest first, each new record put in
// front of the earlier ones. Once that file has grown to kArchivePartBytes, the next filing first
// renames it to a numbered part, old.N.htm with N one more than the highest number beside it,
// and starts a new old.htm. Reading the whole archive newest first is therefore: old.htm, then
// the numbered parts from the highest number down to old.1.htm. Parts are never removed.
//
// A filing reads and rewrites at most one part (under kArchivePartBytes) besides its record, and
// goes through a temporary file that replaces the part, so a crash or a full disk leaves every
// record filed before it in place.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangarnet {

inline constexpr std::uintmax_t kArchivePartBytes = 4u << 20;  // 4 MiB

class ChatArchive {
  public:
    explicit ChatArchive(std::filesystem::path newest_part) : newest_(std::move(newest_part)) {}

    // Puts a record (CR LF lines) in front of the newest part; a missing part and its folder
    // are created. Returns the error text when the record could not be filed; then the files are
    // as they were (an archive that cannot be read is left alone rather than rewritten).
    [[nodiscard]] std::optional<std::string> FileInFront(std::string_view record) const;

    // Every part, newest first: the newest part (when it exists), then the numbered parts.
    std::vector<std::filesystem::path> Parts() const;

  private:
    // The numbered parts beside the newest one, highest number (newest) first.
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> NumberedParts() const;
    std::filesystem::path NumberedPart(std::uint64_t number) const;

    std::filesystem::path newest_;
};

// Appends each line of text with a CR LF ending. CR LF, LF and a lone CR all end a line; a last
// line without an ending gets one.
void AppendCrLfLines(std::string& out, std::string_view text);

}  // namespace hangarnet

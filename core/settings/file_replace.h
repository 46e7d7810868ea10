#pragma once
// Whole-file reads and crash-safe rewrites for the files the program keeps (settings, placement,
// chat archive). A rewrite goes to a temporary file beside the target that is renamed over it,
// so a crash or a full disk leaves either the old file or the new one, never half of each.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace hangarnet {

// A file that could not be written. The text is the one users know: "Unable to write to <path>".
class WriteError : public std::runtime_error {
  public:
    WriteError(const std::filesystem::path& path, std::error_code cause);
    const std::error_code& Cause() const { return cause_; }

  private:
    std::error_code cause_;
};

enum class ReadStatus { Ok, Missing, Failed };

struct FileBytes {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;      // the whole file when status is Ok
    std::error_code cause;  // why, when status is Failed
};

// Reads the whole file. A path that does not exist (or has a file in a folder's place) is Missing;
// anything else that stops the read (no permission, a folder, an I/O error) is Failed.
FileBytes ReadFileBytes(const std::filesystem::path& path);

// Replaces the file's contents with bytes. An existing file keeps its permission bits; a new one
// gets new_file_mode. A symbolic link is followed, so the file it names is replaced. An existing
// file that may not be written (read-only) is refused, as is a folder that may not be written.
// Throws WriteError.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, unsigned new_file_mode);

}  // namespace hangarnet

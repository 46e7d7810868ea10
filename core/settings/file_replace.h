#pragma once
// Whole-file reads and crash-safe rewrites for the files the program keeps (settings, placement,
// chat archive). A rewrite goes to a temporary file beside the target (".<name>.XXXXXX") that is
// renamed over it, so a crash or a full disk leaves either the old file or the new one, never
// half of each. The writer holds a lock on its temporary file, so that a temporary file nobody
// holds is known to be the leftover of a crash, which the next start removes.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace hangarnet {

// A file that could not be written. The text is the one users know, "Unable to write to <path>",
// followed by the reason: "Unable to write to <path>: No space left on device".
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

// The permission bits a rewritten file gets.
enum class FileMode {
    KeepExisting,  // an existing file keeps its own; a new one gets the mode given
    Always,        // the mode given, also when the file existed (a file holding a password)
};

// Replaces the file's contents with bytes. A symbolic link is followed, so the file it names is
// replaced. An existing file that may not be written (read-only) is refused, as is a folder that
// may not be written. Throws WriteError.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode,
                 FileMode rule = FileMode::KeepExisting);

// Removes what rewrites of this file left behind when the program was killed in the middle:
// temporary files of our own naming beside it that no running writer holds. Returns how many
// were removed; never throws.
int RemoveStaleTempFiles(const std::filesystem::path& path);

}  // namespace hangarnet

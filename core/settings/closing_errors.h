#pragma once
// Errors met while the program closed. A close may come from a signal or the end of the desktop
// session, when no box can wait for a click, so the front end writes them to standard error and
// keeps them in a small file beside the settings; the next start shows them once and removes
// the file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hangarnet {

// "hangarnet.ini" -> "hangarnet.closing-errors", in the same folder.
std::filesystem::path ClosingErrorsPathFor(const std::filesystem::path& settings_file);

// Adds the text to the file, one error a line. False when even that could not be written (a full
// disk, a read-only folder): standard error is then all that is left.
bool KeepClosingErrors(const std::filesystem::path& file, std::string_view text);

// The kept text, at most a few kilobytes of it, and the file removed; nullopt when none is kept.
std::optional<std::string> TakeClosingErrors(const std::filesystem::path& file);

}  // namespace hangarnet

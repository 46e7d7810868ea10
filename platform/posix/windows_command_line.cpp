/*
 * Splits a Windows command line. SplitProgramName takes the first word under its own simpler rules
 * and returns the remainder as a view into the caller's line, so the line must outlive that view.
 * SplitWindowsArguments then cuts the remainder by the C runtime's quote and backslash rules.
 */
#include "platform/posix/windows_command_line.h"

namespace hangarnet {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

ProgramName SplitProgramName(std::string_view line) {
    ProgramName result;
    bool quoted = false;
    std::size_t pos = 0;
    for (; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && IsBlank(c)) {
            break;
        } else {
            result.name += c;
        }
    }
    // The blank that ended the name belongs to neither part.
    result.rest = pos < line.size() ? line.substr(pos + 1) : std::string_view{};
    return result;
}

std::vector<std::string> SplitWindowsArguments(std::string_view text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    const std::size_t end = text.size();
    while (true) {
        while (pos < end && IsBlank(text[pos]))
            ++pos;
        if (pos >= end) break;

        std::string word;
        bool quoted = false;
        while (pos < end) {
            std::size_t backslashes = 0;
            while (pos < end && text[pos] == '\\') {
                ++backslashes;
                ++pos;
            }
            if (pos < end && text[pos] == '"') {
                // Example: three backslashes and a quote give one backslash and a literal quote;
                // two backslashes and a quote give one backslash and toggle quoting.
                word.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    word += '"';
                } else if (quoted && pos + 1 < end && text[pos + 1] == '"') {
                    word += '"';
                    ++pos;
                } else {
                    quoted = !quoted;
                }
                ++pos;
                continue;
            }
            // Backslashes not followed by a quote were counted but not copied yet, so they are
            // written here before the word ends or the next character is copied.
            word.append(backslashes, '\\');
            if (pos >= end || (!quoted && IsBlank(text[pos]))) break;
            word += text[pos++];
        }
        // A word is pushed once any non-blank was reached, so a lone "" pushes an empty argument.
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> SplitWindowsCommandLine(std::string_view line) {
    if (line.empty()) return {};
    ProgramName program = SplitProgramName(line);
    std::vector<std::string> words = SplitWindowsArguments(program.rest);
    // The program name goes first even when empty, e.g. a line starting with a blank gives "" as
    // the first word.
    words.insert(words.begin(), std::move(program.name));
    return words;
}

}  // namespace hangarnet

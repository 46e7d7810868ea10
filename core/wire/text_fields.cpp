/*
 * Cuts line-feed-separated lobby messages into fields by 1-based index and converts decimal fields
 * to int32. Field and Rest search afresh through NthPos on each call. FieldCutter records the
 * first kMax feed offsets once, so repeated lookups need no search, and falls back to Field beyond
 * kMax. A field counts only when a line feed ends it, so text after the last feed is never
 * returned as a field.
 */
#include "core/wire/text_fields.h"

#include <limits>

#include "core/wire/errors.h"

namespace hangarnet {

// Returns the 1-based position of the n-th match, or 0 when n is not positive or there are fewer
// matches; NthPos("\n", "a\nb\n", 2) is 4.
int NthPos(std::string_view needle, std::string_view text, int n) {
    if (n <= 0 || needle.empty()) return 0;
    std::size_t from = 0;
    std::size_t at = std::string_view::npos;
    for (int i = 0; i < n; ++i) {
        at = text.find(needle, from);
        if (at == std::string_view::npos) return 0;
        from = at + 1;
    }
    return static_cast<int>(at) + 1;
}

std::string_view Field(std::string_view message, int k) {
    // p and q are 1-based positions of the (k-1)-th and k-th line feeds; p = 0 for k = 1.
    const int p = NthPos("\n", message, k - 1);
    const int q = NthPos("\n", message, k);
    // For "A\nBC\n" and k = 2: p = 2 and q = 5, so count = 2 and substr(2, 2) gives "BC". An
    // unterminated field makes q = 0, so count goes negative.
    const int count = q - p - 1;
    if (count <= 0) return {};
    return message.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(count));
}

std::string_view Rest(std::string_view message, int k) {
    // With fewer than k feeds, or with k = 0, p is 0 and the whole message is returned.
    const int p = NthPos("\n", message, k);
    return message.substr(static_cast<std::size_t>(p));
}

FieldCutter::FieldCutter(std::string_view message) : message_(message) {
    // Records at most kMax feed offsets; feeds_ counts them.
    for (std::size_t i = 0; i < message.size() && feeds_ < kMax; ++i)
        if (message[i] == '\n') at_[feeds_++] = i;
}

std::string_view FieldCutter::Field(int k) const {
    if (k < 1 || k > kMax) return hangarnet::Field(message_, k);
    // No feed ends field k, so the field is empty, as Field gives.
    if (k > feeds_) return {};
    const std::size_t begin = k == 1 ? 0 : at_[k - 2] + 1;
    return message_.substr(begin, at_[k - 1] - begin);
}

bool FieldCutter::GoesOnAfter(int n) const {
    if (n < 1 || n > feeds_) return false;
    // True only when bytes follow the n-th feed.
    return at_[n - 1] + 1 < message_.size();
}

bool IsCommand(std::string_view message, std::string_view word) {
    // An empty word never matches.
    return !word.empty() && message.starts_with(word);
}

std::int32_t StrToInt(std::string_view field) {
    std::size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // Empty or sign-only input throws, as with "" or "-".
    if (i == field.size()) throw ConvertError(field);
    // Accumulate as a negative number so that INT32_MIN converts too.
    std::int64_t value = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') throw ConvertError(field);
        value = value * 10 - (c - '0');
        // The check on each digit also keeps long digit strings from overflowing int64.
        if (value < std::numeric_limits<std::int32_t>::min()) throw ConvertError(field);
    }
    if (!negative) {
        // For "2147483648" the value reaches -2147483648 and passes the check above, but negating
        // it gives 2147483648, which is above INT32_MAX and throws.
        value = -value;
        if (value > std::numeric_limits<std::int32_t>::max()) throw ConvertError(field);
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace hangarnet

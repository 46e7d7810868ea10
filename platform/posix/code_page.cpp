#include "platform/posix/code_page.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/posix/case_fold.h"

namespace hangarnet {
namespace {

// The value iconv_open returns on failure; it also marks a converter that owns no handle.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
// U+FFFD encoded in UTF-8, written by ToUtf8 for bytes it cannot convert.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// How many input bytes an unconvertible spot takes, and what stands in for it.
using SkipRule = std::size_t (*)(std::string_view rest);

std::size_t SkipOneByte(std::string_view) {
    return 1;
}

std::size_t SkipOneUtf8Character(std::string_view rest) {
    const std::size_t length = Utf8CharacterLength(rest, 0);
    return length == 0 ? 1 : length;
}

std::string Convert(iconv_t converter, std::string_view input, SkipRule skip,
                    std::string_view standIn) {
    // Resets the handle's shift state, so a conversion does not depend on where the last one
    // stopped.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    // A first guess at the output size that doubles on E2BIG: 10 input bytes start with 36 bytes
    // of room.
    std::string out(input.size() * 2 + 16, '\0');
    std::size_t used = 0;
    char* in = const_cast<char*>(input.data());  // iconv's interface is not const-correct
    std::size_t inLeft = input.size();
    bool flushing = false;
    while (true) {
        // Computed anew on each pass, because a resize may move the buffer.
        char* outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t done = flushing ? iconv(converter, nullptr, nullptr, &outPtr, &outLeft)
                                          : iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        // iconv advanced outPtr and cut outLeft by what it wrote, so this adds the written bytes
        // to used.
        used = out.size() - outLeft;
        if (done != static_cast<std::size_t>(-1)) {
            if (flushing) break;
            flushing = true;  // all input taken; write any pending shift sequence
            continue;
        }
        // in and inLeft already point past what was converted, so the loop just retries with more
        // room.
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // A failed flush, or an error with no input left, ends the loop. Otherwise the bad spot is
        // skipped, and the min keeps a skip rule that claims more bytes than remain from running
        // past the end.
        if (flushing || inLeft == 0) break;
        // EILSEQ, EINVAL (cut off at the end) or anything else: stand in and go on.
        const std::size_t skipped = std::min(inLeft, skip(std::string_view(in, inLeft)));
        in += skipped;
        inLeft -= skipped;
        out.resize(std::max(out.size(), used + standIn.size()));
        out.replace(used, standIn.size(), standIn);
        used += standIn.size();
        // After an error the handle's state is reset before the next byte is tried.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string CodePageName(int codePage) {
    switch (codePage) {
        case 65001:
            return "UTF-8";
        case 20127:
            return "ASCII";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
        case 28603:
            return "ISO-8859-13";
        case 28605:
            return "ISO-8859-15";
        default:
            break;
    }
    // E.g. 28595 gives ISO-8859-5.
    if (codePage >= 28591 && codePage <= 28599) {
        return "ISO-8859-" + std::to_string(codePage - 28590);
    }
    // E.g. 1251 gives CP1251.
    return "CP" + std::to_string(codePage);
}

std::optional<CodePageConverter> CodePageConverter::Open(int codePage, std::string* error) {
    const auto fail = [&](std::string why) -> std::optional<CodePageConverter> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    // Code pages whose characters are not made of bytes (UTF-16 and UTF-32 in both orders).
    if (codePage <= 0 || codePage == 1200 || codePage == 1201 || codePage == 12000 ||
        codePage == 12001) {
        return fail("code page " + std::to_string(codePage) + " cannot carry lobby text");
    }
    const std::string name = CodePageName(codePage);
    iconv_t toUtf8 = iconv_open("UTF-8", name.c_str());
    if (toUtf8 == kNoConverter) {
        return fail("code page " + std::to_string(codePage) + " (" + name +
                    ") is not known to iconv");
    }
    iconv_t fromUtf8 = iconv_open(name.c_str(), "UTF-8");
    if (fromUtf8 == kNoConverter) {
        // The first handle is closed, so a failed Open owns nothing.
        iconv_close(toUtf8);
        return fail("code page " + std::to_string(codePage) + " (" + name +
                    ") cannot be written by iconv");
    }
    return CodePageConverter(codePage, toUtf8, fromUtf8);
}

CodePageConverter::CodePageConverter(int codePage, iconv_t toUtf8, iconv_t fromUtf8)
    : codePage_(codePage), toUtf8_(toUtf8), fromUtf8_(fromUtf8) {}

// The moved-from object is left holding kNoConverter, so its destructor closes nothing.
CodePageConverter::CodePageConverter(CodePageConverter&& other) noexcept
    : codePage_(other.codePage_),
      toUtf8_(std::exchange(other.toUtf8_, kNoConverter)),
      fromUtf8_(std::exchange(other.fromUtf8_, kNoConverter)) {}

CodePageConverter& CodePageConverter::operator=(CodePageConverter&& other) noexcept {
    if (this != &other) {
        Close();
        codePage_ = other.codePage_;
        toUtf8_ = std::exchange(other.toUtf8_, kNoConverter);
        fromUtf8_ = std::exchange(other.fromUtf8_, kNoConverter);
    }
    return *this;
}

CodePageConverter::~CodePageConverter() {
    Close();
}

void CodePageConverter::Close() {
    if (toUtf8_ != kNoConverter) iconv_close(toUtf8_);
    if (fromUtf8_ != kNoConverter) iconv_close(fromUtf8_);
    toUtf8_ = kNoConverter;
    fromUtf8_ = kNoConverter;
}

std::string CodePageConverter::ToUtf8(std::string_view bytes) const {
    if (toUtf8_ == kNoConverter) return std::string(bytes);
    return Convert(toUtf8_, bytes, SkipOneByte, kReplacementCharacter);
}

std::string CodePageConverter::FromUtf8(std::string_view utf8) const {
    if (fromUtf8_ == kNoConverter) return std::string(utf8);
    return Convert(fromUtf8_, utf8, SkipOneUtf8Character, "?");
}

}  // namespace hangarnet

// Lobby text to and from QString through iconv. A code page iconv does not know falls back to
// the default 1251 (the setting's default), and when even that is missing the bytes are taken
// as UTF-8; the converter's own rules stand in for bytes and characters that cannot be mapped.
// A code page of one byte per character (1251 and most others) turns into text through a table
// of its 256 characters, made once through iconv: every chat line on screen passes here.

#include <QtGlobal>

#include <array>
#include <optional>

#include "platform/posix/code_page.h"
#include "platform/posix/code_page_path.h"
#include "platform/qt/code_page_text.h"

namespace hangarnet {

struct CodePageText::Impl {
    std::optional<CodePageConverter> converter;
    std::optional<std::array<char16_t, 256>> single_bytes;
};

namespace {

// The table of a code page whose every byte is one character of the Basic Multilingual Plane,
// the same alone as in front of any other byte; nothing for code pages where a byte may begin a
// longer character (UTF-8, the East Asian double-byte pages).
std::optional<std::array<char16_t, 256>> SingleByteTable(const CodePageConverter& converter) {
    const auto text = [&](std::string_view bytes) {
        return QString::fromStdString(converter.ToUtf8(bytes));
    };
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const QString one = text(std::string_view(&c, 1));
        if (one.size() != 1) return std::nullopt;
        table[static_cast<std::size_t>(byte)] = one[0].unicode();
    }
    // Trail bytes of the multi-byte pages: 0x40-0x7E and 0xA1-0xFE (double-byte), 0x80-0xBF
    // (UTF-8).
    for (int lead = 0x80; lead < 256; ++lead)
        for (const int trail : {0x41, 0x80, 0xA9}) {
            const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString two = text(std::string_view(pair, 2));
            if (two.size() != 2 || two[0].unicode() != table[static_cast<std::size_t>(lead)] ||
                two[1].unicode() != table[static_cast<std::size_t>(trail)])
                return std::nullopt;
        }
    return table;
}

}  // namespace

CodePageText::CodePageText(int code_page) : impl_(std::make_unique<Impl>()) {
    std::string error;
    impl_->converter = CodePageConverter::Open(code_page, &error);
    if (impl_->converter) {
        impl_->single_bytes = SingleByteTable(*impl_->converter);
        return;
    }
    qWarning("Code page %d cannot be used (%s); using %d", code_page, error.c_str(),
             kDefaultCodePage);
    impl_->converter = CodePageConverter::Open(kDefaultCodePage);
    if (impl_->converter) impl_->single_bytes = SingleByteTable(*impl_->converter);
}

CodePageText::~CodePageText() = default;

QString CodePageText::ToQString(std::string_view bytes) const {
    if (impl_->single_bytes) {
        QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (const char byte : bytes)
            *out++ = (*impl_->single_bytes)[static_cast<unsigned char>(byte)];
        return text;
    }
    if (!impl_->converter)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string utf8 = impl_->converter->ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string CodePageText::FromQString(const QString& text) const {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (!impl_->converter) return std::string(view);
    return impl_->converter->FromUtf8(view);
}

}  // namespace hangarnet

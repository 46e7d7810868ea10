// Lobby text to and from QString through iconv. A code page iconv does not know falls back to
// the default 1251 (the setting's default), and when even that is missing the bytes are taken
// as UTF-8; the converter's own rules stand in for bytes and characters that cannot be mapped.

#include <QtGlobal>

#include <optional>

#include "platform/posix/code_page.h"
#include "platform/posix/code_page_path.h"
#include "platform/qt/code_page_text.h"

namespace hangarnet {

struct CodePageText::Impl {
    std::optional<CodePageConverter> converter;
};

CodePageText::CodePageText(int code_page) : impl_(std::make_unique<Impl>()) {
    std::string error;
    impl_->converter = CodePageConverter::Open(code_page, &error);
    if (impl_->converter) return;
    qWarning("Code page %d cannot be used (%s); using %d", code_page, error.c_str(),
             kDefaultCodePage);
    impl_->converter = CodePageConverter::Open(kDefaultCodePage);
}

CodePageText::~CodePageText() = default;

QString CodePageText::ToQString(std::string_view bytes) const {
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

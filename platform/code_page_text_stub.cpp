// TEMPORARY stand-in for the Qt adapters' CodePageText, used only while that library is not
// part of the build (see ui/windows.cmake). Latin-1 both ways: every byte maps to one character
// and back, whatever the code page.

#include "platform/qt_adapters.h"

namespace hangarnet {

struct CodePageText::Impl {};

CodePageText::CodePageText(int) : impl_(std::make_unique<Impl>()) {}
CodePageText::~CodePageText() = default;

QString CodePageText::ToQString(std::string_view bytes) const {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string CodePageText::FromQString(const QString& text) const {
    return text.toLatin1().toStdString();
}

}  // namespace hangarnet

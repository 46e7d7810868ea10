#pragma once
// Lobby text (bytes in a Windows code page) to and from the widgets' QString.

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace hangarnet {

class CodePageText {
  public:
    explicit CodePageText(int code_page);
    ~CodePageText();
    QString ToQString(std::string_view bytes) const;
    std::string FromQString(const QString& text) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hangarnet

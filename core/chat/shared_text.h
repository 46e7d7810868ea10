#pragma once
// Text held once and shared by many holders: every chat line with a smiley names the same few
// picture paths, so a long evening keeps one copy of each instead of one per line.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace hangarnet {

class SharedText {
  public:
    SharedText() = default;
    SharedText(std::string text)  // NOLINT: a path is given as plain text
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}  // NOLINT

    const std::string& str() const { return text_ ? *text_ : Empty(); }
    operator const std::string&() const { return str(); }  // NOLINT
    operator std::string_view() const { return str(); }    // NOLINT
    bool empty() const { return str().empty(); }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) {
        return out << t.str();
    }

  private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<const std::string> text_;
};

}  // namespace hangarnet

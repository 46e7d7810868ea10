// Web addresses open in the user's browser; a refusal is not reported, as on Windows.

#include <QDesktopServices>
#include <QUrl>

#include "platform/qt/qt_browser.h"

namespace hangarnet {

void QtBrowser::OpenUrl(std::string_view url) {
    const QUrl address(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())),
                       QUrl::TolerantMode);
    if (!address.isValid()) return;
    QDesktopServices::openUrl(address);
}

}  // namespace hangarnet

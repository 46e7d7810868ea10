// The local date and time in the system locale's short date and long time formats. Qt's long
// time format ends in the time zone ("17:05:09 UTC"), which the Windows long time format has
// no field for; it is left out so that chat lines and the host log read "06.12.2026 17:05:09".

#include <QDateTime>
#include <QLocale>

#include "platform/qt/system_clock.h"

#include "platform/posix/code_page_path.h"
#include "platform/qt/code_page_text.h"

namespace hangarnet {
namespace {

// The format without its time-zone fields ('t' runs outside quotes) and the blanks before them.
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    return out.trimmed();
}

}  // namespace

SystemClock::SystemClock() : text_(std::make_shared<CodePageText>(kDefaultCodePage)) {}

SystemClock::~SystemClock() = default;

void SystemClock::SetCodePage(int code_page) {
    text_ = std::make_shared<CodePageText>(code_page);
}

LocalTimeText SystemClock::Now() const {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QTime time = now.time();
    LocalTimeText text;
    text.short_date = text_->FromQString(locale.toString(now.date(), QLocale::ShortFormat));
    text.long_time = text_->FromQString(
        locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat))));
    text.midnight = time.msecsSinceStartOfDay() == 0;
    return text;
}

std::chrono::steady_clock::time_point SystemClock::SteadyNow() const {
    return std::chrono::steady_clock::now();
}

}  // namespace hangarnet

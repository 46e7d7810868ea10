/*
 * Writes timestamped lines to standard output and renders raw messages as single printable lines.
 */
#include "tools/lobbyd/log.h"

#include <QTime>

#include <cstdio>

namespace lobbyd {

void Log::line(const QString& text) const {
    const QByteArray out =
        (QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + text + '\n').toUtf8();
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    std::fflush(stdout);
}

QString Log::show(QByteArrayView message) {
    constexpr qsizetype kShown = 200;
    QString out;
    for (qsizetype i = 0; i < message.size() && i < kShown; ++i) {
        // Unsigned, so bytes from 0x80 up are not negative and fall through to the Latin-1 branch.
        const auto c = static_cast<unsigned char>(message[i]);
        if (c == '\n') {
            out += '|';
        } else if (c < 0x20 || c == 0x7F) {
            out += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        } else {
            out += QChar(c);  // bytes as Latin-1: lossless, whatever the code page
        }
    }
    // A 250-byte message shows its first 200 bytes, then "... (250 bytes)".
    if (message.size() > kShown) out += QStringLiteral("... (%1 bytes)").arg(message.size());
    return out;
}

}  // namespace lobbyd

/*
 * Reads the users file into a nick-to-password table and stops at the first bad line, putting a
 * "path:line:" message in *error. Each line splits at its first run of blanks or tabs. Everything
 * after that run is the password, inner and trailing blanks included.
 */
#include "tools/lobbyd/accounts.h"

#include <QFile>

namespace lobbyd {

std::optional<Accounts> loadAccounts(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return std::nullopt;
    }
    Accounts accounts;
    int lineNumber = 0;
    // Every line counts toward lineNumber, skipped ones too, so an error names the line an editor
    // shows. A final newline yields an empty last piece, which is skipped.
    for (QByteArray line : file.readAll().split('\n')) {
        ++lineNumber;
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        qsizetype cut = 0;
        while (cut < line.size() && line[cut] != ' ' && line[cut] != '\t')
            ++cut;
        const QByteArray nick = line.left(cut);
        qsizetype from = cut;
        while (from < line.size() && (line[from] == ' ' || line[from] == '\t'))
            ++from;
        if (nick.isEmpty() || nick.size() > kMaxNickLength) {
            *error =
                QStringLiteral("%1:%2: the nick must be 1 to %3 bytes at the start of the line")
                    .arg(path)
                    .arg(lineNumber)
                    .arg(kMaxNickLength);
            return std::nullopt;
        }
        // A repeated nick replaces the earlier entry, so the last line for a nick wins.
        accounts.insert(nick, line.mid(from));
    }
    return accounts;
}

}  // namespace lobbyd

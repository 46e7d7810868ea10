#pragma once
// Text from the lobby, the network or a file shown as it is. Labels and message boxes are set to
// Qt::PlainText where they are made; tooltips have no such setting (Qt takes one that looks like
// markup for markup), so a tooltip gets the text escaped inside markup of our own.

#include <QString>
#include <QTextDocument>

namespace hangarnet {

inline QString PlainToolTip(const QString& text) {
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace hangarnet

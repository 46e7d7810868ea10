#pragma once
// What an Enter key press types. The lobby's text boxes act on a typed carriage return: Enter
// and keypad Enter type one, with or without Shift or Alt; Ctrl+Enter types a line feed instead
// and so leaves the boxes alone.

#include <QKeyEvent>

namespace hangarnet {

inline bool IsEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

inline bool TypesCarriageReturn(const QKeyEvent* key) {
    return IsEnterKey(key) && !key->modifiers().testFlag(Qt::ControlModifier);
}

}  // namespace hangarnet

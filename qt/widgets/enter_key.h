#pragma once
// What an Enter key press types. The lobby's text boxes act on a typed carriage return: Enter
// and keypad Enter type one, with or without Shift. Ctrl+Enter types a line feed instead, and
// Alt+Enter is a system key that types nothing, so both leave the boxes alone.

#include <QKeyEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace hangarnet {

inline bool IsEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

inline bool TypesCarriageReturn(const QKeyEvent* key) {
    return IsEnterKey(key) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Runs an action when Enter types a carriage return in the watched box; every Enter press, with
// any modifier, goes no further (the box has nothing else to do with it).
class EnterAction : public QObject {
  public:
    EnterAction(QObject* box, std::function<void()> action)
        : QObject(box), action_(std::move(action)) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!IsEnterKey(key)) return false;
        if (TypesCarriageReturn(key)) action_();
        return true;
    }

  private:
    std::function<void()> action_;
};

}  // namespace hangarnet

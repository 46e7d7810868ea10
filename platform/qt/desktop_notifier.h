#pragma once
// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). One notification per kind of event is
// kept on screen: a repeat replaces the earlier one instead of piling up. Clicking a
// notification (its default action) emits Activated with its kind.
//
// Every bus call is asynchronous: the program never waits for the bus or the service. Without a
// session bus, or with a bus that has no notification service, Notify does nothing and reports
// nothing; the window's urgency hint is the caller's other signal.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QDBusPendingCallWatcher;

namespace hangarnet {

class DesktopNotifier : public QObject {
    Q_OBJECT

  public:
    enum class Kind { PagerMessage, GameStarting, KickedFromSlot };
    Q_ENUM(Kind)
    static constexpr int kKinds = 3;

    // On the user's session bus. When no bus address is known (no DBUS_SESSION_BUS_ADDRESS and
    // no $XDG_RUNTIME_DIR/bus), no connection is tried, so that no bus daemon gets launched.
    explicit DesktopNotifier(QObject* parent = nullptr);
    // On a given bus (tests use a private one).
    explicit DesktopNotifier(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopNotifier() override;

    // Whether a bus is there to send to; says nothing about the service.
    bool HasBus() const { return bus_.isConnected(); }

    // Shows a notification of this kind, replacing the one shown before. Both texts are plain
    // text: lobby text is never markup, whatever the service would make of it.
    void Notify(Kind kind, const QString& summary, const QString& body);
    // Takes the notification of this kind off the screen, when one is shown.
    void Withdraw(Kind kind);

    // What goes over the bus for the body: plain text, escaped when the service reads markup
    // in bodies (the capability "body-markup"; assumed until the service has said).
    static QString BodyFor(const QString& plain, bool service_reads_markup);

  Q_SIGNALS:
    void Activated(hangarnet::DesktopNotifier::Kind kind);

  private Q_SLOTS:
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

  private:
    struct Shown {
        uint id = 0;           // the service's id of the one on screen; 0: none
        bool waiting = false;  // a Notify call has not been answered yet
        // The newest texts asked for while waiting; sent, replacing, once the id is known.
        std::optional<std::pair<QString, QString>> next;
        bool withdraw_when_answered = false;
    };

    void Connect();
    void Send(Kind kind, const QString& summary, const QString& body);
    void OnNotifyAnswered(Kind kind, QDBusPendingCallWatcher* call);
    std::optional<Kind> KindOf(uint id) const;

    QDBusConnection bus_;
    std::array<Shown, kKinds> shown_{};
    bool service_reads_markup_ = true;
};

}  // namespace hangarnet

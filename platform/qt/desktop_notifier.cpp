#include "platform/qt/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariantMap>

namespace hangarnet {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// Urgency levels of the org.freedesktop.Notifications interface.
constexpr uchar kUrgencyNormal = 1;
constexpr uchar kUrgencyCritical = 2;

uchar UrgencyOf(DesktopNotifier::Kind kind) {
    // A game starting in the player's slot only waits for the countdown.
    return kind == DesktopNotifier::Kind::GameStarting ? kUrgencyCritical : kUrgencyNormal;
}

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// The session bus when one is known. libdbus would otherwise "autolaunch" a bus daemon for a
// program started outside a desktop session, which then lingers after the program.
QDBusConnection SessionBusIfKnown() {
    const bool address = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool runtime_bus = !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
    if (address || runtime_bus) return QDBusConnection::sessionBus();
    return QDBusConnection(QStringLiteral("hangarnet-no-session-bus"));  // not connected
}

}  // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : DesktopNotifier(SessionBusIfKnown(), parent) {}

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {
    Connect();
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Connect() {
    if (!bus_.isConnected()) return;
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(OnActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(OnNotificationClosed(uint, uint)));
    // Whether bodies are read as markup. No answer (no service) leaves the safe assumption.
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<QStringList> reply = *call;
                if (reply.isValid())
                    service_reads_markup_ = reply.value().contains(QStringLiteral("body-markup"));
                call->deleteLater();
            });
}

QString DesktopNotifier::BodyFor(const QString& plain, bool service_reads_markup) {
    if (!service_reads_markup) return plain;
    // The three characters that open markup or an entity; quotes mean nothing outside a tag.
    QString body;
    body.reserve(plain.size());
    for (const QChar c : plain) {
        if (c == u'&')
            body += QStringLiteral("&amp;");
        else if (c == u'<')
            body += QStringLiteral("&lt;");
        else if (c == u'>')
            body += QStringLiteral("&gt;");
        else
            body += c;
    }
    return body;
}

void DesktopNotifier::Notify(Kind kind, const QString& summary, const QString& body) {
    if (!bus_.isConnected()) return;
    Shown& shown = shown_[static_cast<int>(kind)];
    if (shown.waiting) {
        // Without the id of the first one a second call would open a second notification.
        shown.next = std::pair{summary, body};
        shown.withdraw_when_answered = false;
        return;
    }
    Send(kind, summary, body);
}

void DesktopNotifier::Send(Kind kind, const QString& summary, const QString& body) {
    Shown& shown = shown_[static_cast<int>(kind)];
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("hangarnet"));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(UrgencyOf(kind)));
    QDBusMessage message = Call(QStringLiteral("Notify"));
    message << QStringLiteral("Hangarnet") << shown.id << QStringLiteral("hangarnet") << summary
            << BodyFor(body, service_reads_markup_)
            << QStringList{kDefaultAction, QStringLiteral("Show")} << hints << -1;
    shown.waiting = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, kind](QDBusPendingCallWatcher* call) { OnNotifyAnswered(kind, call); });
}

void DesktopNotifier::OnNotifyAnswered(Kind kind, QDBusPendingCallWatcher* call) {
    call->deleteLater();
    Shown& shown = shown_[static_cast<int>(kind)];
    shown.waiting = false;
    const QDBusPendingReply<uint> reply = *call;
    // An error (no service, a service that failed) is no news for the player: nothing is shown.
    shown.id = reply.isValid() ? reply.value() : 0;
    if (shown.withdraw_when_answered) {
        shown.withdraw_when_answered = false;
        Withdraw(kind);
        return;
    }
    if (shown.next) {
        const auto [summary, body] = *shown.next;
        shown.next.reset();
        if (reply.isValid()) Send(kind, summary, body);
    }
}

void DesktopNotifier::Withdraw(Kind kind) {
    Shown& shown = shown_[static_cast<int>(kind)];
    shown.next.reset();
    if (shown.waiting) {
        shown.withdraw_when_answered = true;  // its id is not known yet
        return;
    }
    if (!bus_.isConnected() || shown.id == 0) return;
    QDBusMessage message = Call(QStringLiteral("CloseNotification"));
    message << shown.id;
    bus_.asyncCall(message);
    shown.id = 0;
}

std::optional<DesktopNotifier::Kind> DesktopNotifier::KindOf(uint id) const {
    for (int k = 0; k < kKinds; ++k)
        if (id != 0 && shown_[k].id == id) return static_cast<Kind>(k);
    return std::nullopt;
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    // Servers that broadcast the signal (instead of sending it to the notification's owner)
    // also report other programs' clicks: only ours count.
    const std::optional<Kind> kind = KindOf(id);
    if (kind && action == kDefaultAction) Q_EMIT Activated(*kind);
}

void DesktopNotifier::OnNotificationClosed(uint id, uint /*reason*/) {
    // A closed notification cannot be replaced any more; the next one of its kind is new.
    if (const std::optional<Kind> kind = KindOf(id)) shown_[static_cast<int>(*kind)].id = 0;
}

}  // namespace hangarnet

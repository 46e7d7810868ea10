#pragma once
// A desktop session of its own for one test: a private session bus (dbus-daemon with no
// service folders, so nothing is started on demand), and on request an X server (Xvfb) with a
// real notification daemon (dunst) on that bus. dunst runs a recording script for every
// notification it receives, so a test reads back exactly what arrived. Everything started here
// is stopped by the destructor.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hangarnet::testing {

// What dunst received for one notification, as its script saw it.
struct Received {
    uint id = 0;
    QString app_name, summary, body, urgency, icon_path, desktop_entry;
};

class PrivateSession {
  public:
    PrivateSession() = default;
    PrivateSession(const PrivateSession&) = delete;
    PrivateSession& operator=(const PrivateSession&) = delete;
    ~PrivateSession() {
        if (bus_connected_) QDBusConnection::disconnectFromBus(kConnectionName);
        // Daemon first, then the bus it talks on, then the display.
        for (auto* process : {dunst_.get(), bus_.get(), display_.get()})
            if (process != nullptr && process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000)) process->kill();
                process->waitForFinished(1000);
            }
    }

    // Empty when every program is there; else the missing one, for GTEST_SKIP.
    static QString Missing(bool with_daemon) {
        QStringList needed{"dbus-daemon"};
        if (with_daemon)
            needed << "Xvfb"
                   << "dunst";
        for (const QString& program : needed)
            if (QStandardPaths::findExecutable(program).isEmpty()) return program + " is missing";
        return {};
    }

    // Starts the private bus. False (with the reason in Error()) when it does not come up.
    bool StartBus() {
        const QString config = dir_.filePath("bus.conf");
        WriteFile(
            config,
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:dir=" +
                dir_.path().toUtf8() +
                "</listen>\n"
                "  <auth>EXTERNAL</auth>\n"
                "  <policy context=\"default\">\n"
                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                "    <allow eavesdrop=\"true\"/>\n"
                "    <allow own=\"*\"/>\n"
                "  </policy>\n"
                "</busconfig>\n");
        bus_ = std::make_unique<QProcess>();
        bus_->start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address"});
        if (!bus_->waitForStarted(5000) || !WaitForLine(*bus_))
            return Fail("dbus-daemon did not start");
        address_ = QString::fromUtf8(bus_->readLine()).trimmed();
        const QDBusConnection bus = QDBusConnection::connectToBus(address_, kConnectionName);
        bus_connected_ = true;
        return bus.isConnected() || Fail("cannot connect to " + address_);
    }

    // Starts Xvfb and dunst on the private bus; returns when dunst owns the notification name.
    bool StartDaemon(const QString& icon_folder) {
        const QString display_file = dir_.filePath("display");
        display_ = std::make_unique<QProcess>();
        // -displayfd picks a free display and writes its number once the server is ready.
        display_->start("bash",
                        {"-c", "exec Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>\"$1\"",
                         "xvfb", display_file});
        const bool display_up = QTest::qWaitFor(
            [&] {
                return QFile(display_file).size() > 0 || display_->state() == QProcess::NotRunning;
            },
            10000);
        const QString number = QString::fromUtf8(ReadFile(display_file)).trimmed();
        if (!display_up || number.isEmpty()) return Fail("Xvfb did not start");

        records_ = dir_.filePath("received");
        QDir().mkpath(records_);
        const QString script = dir_.filePath("record.sh");
        // One file per notification, fields separated by NUL bytes: bodies may hold new lines.
        WriteFile(
            script,
            "#!/bin/sh\n"
            "printf '%s\\0' \"$DUNST_ID\" \"$DUNST_APP_NAME\" \"$DUNST_SUMMARY\" "
            "\"$DUNST_BODY\" \"$DUNST_URGENCY\" \"$DUNST_ICON_PATH\" \"$DUNST_DESKTOP_ENTRY\" "
            "> \"" +
                records_.toUtf8() + "/$(date +%s%N).$$\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString config = dir_.filePath("dunstrc");
        WriteFile(config,
                  "[global]\n"
                  "    icon_path = " +
                      icon_folder.toUtf8() +
                      "\n"
                      "    markup = full\n"
                      "[record]\n"
                      "    summary = \"*\"\n"
                      "    script = " +
                      script.toUtf8() + "\n");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", ":" + number);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        environment.remove("WAYLAND_DISPLAY");
        dunst_ = std::make_unique<QProcess>();
        dunst_->setProcessEnvironment(environment);
        dunst_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        dunst_->start("dunst", {"-config", config});
        const bool owned = QTest::qWaitFor(
            [&] {
                return Bus().interface()->isServiceRegistered(kNotifications).value() ||
                       dunst_->state() == QProcess::NotRunning;
            },
            10000);
        return (owned && dunst_->state() == QProcess::Running) || Fail("dunst did not start");
    }

    QDBusConnection Bus() const { return QDBusConnection(kConnectionName); }
    const QString& Address() const { return address_; }
    const QString& Error() const { return error_; }

    // Every notification dunst received so far, oldest first.
    std::vector<Received> ReceivedSoFar() const {
        std::vector<Received> all;
        const QDir folder(records_);
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            const QList<QByteArray> fields = ReadFile(folder.filePath(name)).split('\0');
            if (fields.size() < 7) continue;  // still being written
            auto text = [&](int i) { return QString::fromUtf8(fields[i]); };
            all.push_back({text(0).toUInt(), text(1), text(2), text(3), text(4), text(5), text(6)});
        }
        return all;
    }

    // Waits until dunst has received `count` notifications in all.
    std::vector<Received> WaitForReceived(std::size_t count) const {
        (void)QTest::qWaitFor([&] { return ReceivedSoFar().size() >= count; }, 10000);
        return ReceivedSoFar();
    }

    // The user's click: dunst's default action on the topmost notification, as
    // `dunstctl action 0` asks for it.
    bool InvokeDefaultAction() const { return DunstCall("NotificationAction", {0u}); }

    // How many notifications dunst shows right now.
    uint Displayed() const {
        QDBusMessage get = QDBusMessage::createMethodCall(kNotifications, kPath,
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << kDunstInterface << QString("displayedLength");
        const QDBusReply<QDBusVariant> reply = Bus().call(get);
        return reply.isValid() ? reply.value().variant().toUInt() : 0;
    }

  private:
    static constexpr const char* kConnectionName = "private-session";
    static constexpr const char* kNotifications = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kDunstInterface = "org.dunstproject.cmd0";

    bool DunstCall(const QString& method, const QVariantList& arguments) const {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kNotifications, kPath, kDunstInterface, method);
        call.setArguments(arguments);
        return Bus().call(call).type() == QDBusMessage::ReplyMessage;
    }

    bool Fail(const QString& why) {
        error_ = why;
        return false;
    }

    static bool WaitForLine(QProcess& process) {
        return QTest::qWaitFor([&] { return process.canReadLine(); }, 5000);
    }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> display_, bus_, dunst_;
    QString address_, records_, error_;
    bool bus_connected_ = false;
};

}  // namespace hangarnet::testing

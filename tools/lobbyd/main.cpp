// lobbyd: a lobby server for Hangarnet to develop and test against.
#include "tools/lobbyd/accounts.h"
#include "tools/lobbyd/bots.h"
#include "tools/lobbyd/log.h"
#include "tools/lobbyd/server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Exit status 2 marks a bad option or a failed setup.
int fail(const QString& text) {
    std::fprintf(stderr, "lobbyd: %s\n", qPrintable(text));
    return 2;
}

// A value that is not a number, or lies outside low..high, gives nullopt. Every option read this
// way has a default, so it is never missing.
std::optional<int> number(const QCommandLineParser& parser, const QString& name, int low,
                          int high) {
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::signal(SIGPIPE, SIG_IGN);  // a closed log pipe must not end the server
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lobbyd");

    QCommandLineParser parser;
    parser.setApplicationDescription("Lobby server for the Hangarnet client.");
    parser.addHelpOption();
    parser.addOptions({
        {"port", "TCP port to listen on (0 picks a free one).", "N", "60000"},
        {"listen", "Address to listen on.", "ADDR", "127.0.0.1"},
        {"users", "Accounts file: nick and password per line.", "FILE"},
        {"compress", "Send bursts as zlib frames holding several frames."},
        {"bots", "Number of simulated pilots.", "N", "0"},
        {"bot-interval", "Mean pause between two bot actions.", "MS", "3000"},
        {"seed", "Seed for the bots' choices.", "N"},
        {"verbose", "Log every message received and sent."},
        {"login-timeout", "Drop a connection that has not logged in by then.", "MS", "30000"},
        {"max-clients", "Connections accepted at once.", "N", "256"},
    });
    // QCommandLineParser::process ends the program itself on --help or an unknown option.
    parser.process(app);

    lobbyd::ServerOptions options;
    // Every option is parsed first. The checks then report only the first failure in this order.
    const auto port = number(parser, "port", 0, 65535);
    const auto bots = number(parser, "bots", 0, 200);
    const auto botInterval = number(parser, "bot-interval", 10, 3600000);
    const auto loginTimeout = number(parser, "login-timeout", 10, 3600000);
    const auto maxClients = number(parser, "max-clients", 1, 10000);
    if (!port) return fail("--port takes a number from 0 to 65535");
    if (!bots) return fail("--bots takes a number from 0 to 200");
    if (!botInterval) return fail("--bot-interval takes milliseconds from 10");
    if (!loginTimeout) return fail("--login-timeout takes milliseconds from 10");
    if (!maxClients) return fail("--max-clients takes a number from 1 to 10000");
    // setAddress takes a literal IP and does no name lookup.
    if (!options.address.setAddress(parser.value("listen"))) {
        return fail("--listen takes an IP address, not '" + parser.value("listen") + "'");
    }
    options.port = static_cast<quint16>(*port);
    options.compress = parser.isSet("compress");
    options.loginTimeoutMs = *loginTimeout;
    options.maxClients = *maxClients;

    std::optional<lobbyd::Accounts> accounts;
    // Without --users, accounts stays empty and the lobby accepts any login.
    if (parser.isSet("users")) {
        QString error;
        accounts = lobbyd::loadAccounts(parser.value("users"), &error);
        if (!accounts) return fail(error);
    }

    const lobbyd::Log log(parser.isSet("verbose"));
    lobbyd::Server server(options, accounts, log);
    QString error;
    if (!server.listen(&error)) {
        return fail("cannot listen on " + parser.value("listen") + ":" + QString::number(*port) +
                    ": " + error);
    }

    // A random seed unless --seed is given, so a chosen seed repeats the bots' draws.
    quint32 seed = QRandomGenerator::global()->generate();
    if (parser.isSet("seed")) seed = parser.value("seed").toUInt();
    lobbyd::Lobby& lobby = server.lobby();
    // A bot's request goes straight into Lobby::receive, like a client's message. With --verbose
    // it is first logged with the bot's nick, or its session number if the bot has left. lobby and
    // log live in main until exec returns.
    const auto sendAsBot = [&lobby, &log](int session, const QByteArray& message) {
        if (log.verbose()) {
            const lobbyd::Member* m = lobby.member(session);
            log.line(QStringLiteral("<- bot %1: %2")
                         .arg(m ? QString::fromLatin1(m->nick) : QString::number(session))
                         .arg(lobbyd::Log::show(message)));
        }
        lobby.receive(session, message);
    };
    // Bots exist even with --bots 0, so both routing lambdas always have an object. With no bots
    // its timer never starts.
    auto simulated = std::make_unique<lobbyd::Bots>(lobby, *bots, *botInterval, seed, sendAsBot);
    // The first lambda tells the server which sessions belong to bots; the second hands the
    // messages for those sessions to the bots.
    server.routeSessions([&simulated](int session) { return simulated->owns(session); },
                         [&simulated](int session, const QByteArray& message) {
                             simulated->onMessage(session, message);
                         });

    // The port is read back from the server, which matters with --port 0.
    log.line(
        QStringLiteral("lobbyd: listening on %1:%2%3%4")
            .arg(server.address().toString())
            .arg(server.port())
            .arg(*bots > 0 ? QStringLiteral(", %1 bots").arg(*bots) : QString())
            .arg(accounts ? QStringLiteral(", %1 accounts").arg(accounts->size()) : QString()));
    // Timers and sockets only run from here on, inside the event loop.
    return QCoreApplication::exec();
}

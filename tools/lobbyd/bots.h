// Simulated pilots. They go through the lobby like clients do (their requests are lobby
// messages), on a slow timer: chat with smileys, take and leave seats, host games now and
// then, greet newcomers, answer pager messages.
#pragma once

#include "tools/lobbyd/lobby.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>
#include <random>
#include <vector>

namespace lobbyd {

class Bots : public QObject {
  public:
    // `send` carries a bot's request into the lobby (and may log it).
    Bots(Lobby& lobby, int count, int intervalMs, quint32 seed,
         std::function<void(int, const QByteArray&)> send);

    bool owns(int session) const;
    // A message the lobby delivers to a bot. Reactions are always deferred: this is called
    // while the lobby is in the middle of its own work.
    void onMessage(int session, const QByteArray& message);

  private:
    struct Bot {
        int session = 0;
        QByteArray nick;
        int color = 0;
        int busyTicks = 0;  // ticks left in a game before coming back to the lobby
    };

    void tick();
    void scheduleTick();
    void chat(const Bot& bot);
    void takeSeat(const Bot& bot);
    void hostGame();
    void endGames();
    void later(int minMs, int maxMs, std::function<void()> action);
    Bot* botBySession(int session);
    const Member* self(const Bot& bot) const { return lobby_.member(bot.session); }
    int roll(int low, int high);
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(roll(0, static_cast<int>(items.size()) - 1))];
    }

    Lobby& lobby_;
    int intervalMs_;
    std::function<void(int, const QByteArray&)> send_;
    std::mt19937 random_;
    std::vector<Bot> bots_;
    QSet<QByteArray> greeted_;
    QTimer timer_;
};

}  // namespace lobbyd

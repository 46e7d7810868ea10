/*
 * Derives a made-up but fixed pilot record from a nick. The nick's FNV-1a hash seeds a small
 * xorshift generator, and a fixed sequence of draws from it yields the statistics rows, the month
 * share, the rank icon and the pilot id. Nothing is stored, so the same nick and army setting give
 * the same record on every call.
 */
#include "tools/lobbyd/pilots.h"

#include <algorithm>

namespace lobbyd {

namespace {

// Standard 32-bit FNV-1a: each byte is XORed in, then multiplied by the prime. Bytes are taken as
// unsigned so that high bytes hash the same whether char is signed or not.
quint32 fnv1a(QByteArrayView bytes) {
    quint32 hash = 2166136261u;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// xorshift32: tiny and identical on every platform, so a nick maps to the same figures
// everywhere.
class Dice {
  public:
    // Under xorshift a zero state stays zero forever, so a zero seed is replaced by a fixed
    // nonzero one.
    explicit Dice(quint32 seed) : state_(seed ? seed : 0x9E3779B9u) {}
    int between(int low, int high) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The range is inclusive and taken by modulo: between(12, 480) takes the state modulo 469
        // and adds 12.
        return low + static_cast<int>(state_ % static_cast<quint32>(high - low + 1));
    }

  private:
    quint32 state_;
};

int percent(int value, int pct) {
    return value * pct / 100;
}

}  // namespace

Pilot makePilot(QByteArrayView nick, Army army) {
    Pilot pilot;
    if (nick.isEmpty()) return pilot;
    const quint32 hash = fnv1a(nick);
    Dice dice(hash);

    // The draws are consumed in a fixed order. Adding, removing or reordering one changes every
    // later figure for every nick.
    const int sorties = dice.between(12, 480);
    const int lost = percent(sorties, dice.between(10, 30));
    const int fighters = percent(sorties, dice.between(20, 150));
    const int bombers = percent(sorties, dice.between(5, 40));
    const int cars = percent(sorties, dice.between(0, 80));
    const int armor = percent(sorties, dice.between(0, 30));
    const int won = percent(sorties, dice.between(30, 60));
    std::array<int, kStatRows> total = {
        sorties,
        won,
        lost,
        percent(sorties, dice.between(50, 80)),
        percent(sorties, dice.between(0, 5)),
        percent(lost, dice.between(20, 50)),
        percent(lost, dice.between(0, 20)),
        percent(lost, dice.between(20, 50)),
        percent(sorties, dice.between(2, 10)),
        fighters,
        bombers,
        cars,
        armor,
        fighters * 100 + bombers * 150 + cars * 20 + armor * 50 + won * 10 - lost * 20,
    };
    const int monthShare = dice.between(5, 20);
    for (int row = 0; row < kStatRows; ++row) {
        pilot.stats[row] = {total[row], percent(total[row], monthShare)};
    }

    const bool red = army == Army::Red || (army == Army::FromNick && (hash >> 16) % 2 == 1);
    // Example: 480 sorties give 9, so a blue pilot gets icon 9, while a red one is held at 7 and
    // gets icon 17.
    const int rank = std::min(sorties / 50, red ? 7 : 9);  // the red badges stop at 17
    pilot.icon = (red ? 10 : 0) + rank;
    // Ids fall in 1000..90999.
    pilot.pilotId = 1000 + static_cast<int>(hash % 90000);
    pilot.figure = fighters + bombers;
    return pilot;
}

}  // namespace lobbyd

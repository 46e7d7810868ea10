// Pilot records: the values that travel with a user (pilot id, figure, rank icon) and the
// statistics figures answered to GetStatUser.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace lobbyd {

enum class Army { FromNick, Blue, Red };

// Row order of the statistics window: Sorties, Won, Lost, Landed, Disco, KIA, MIA, Bailed,
// Crashed, Kills fighter, Kills bomber, Kills cars+trains, Kills armor, Score.
constexpr int kStatRows = 14;

struct Pilot {
    int pilotId = 0;
    int figure = 0;  // shown beside the nick in the seat grids
    int spare = 0;
    int icon = 0;  // rank picture: 0..9 blue army, 10..17 red army
    // Per row: the figure of all time, then that of the current month.
    std::array<std::array<int, 2>, kStatRows> stats{};
};

// The same nick always gives the same pilot, so a pilot's figures stay put across reconnects
// and after the pilot has left. An empty nick gives an all-zero record.
Pilot makePilot(QByteArrayView nick, Army army = Army::FromNick);

}  // namespace lobbyd

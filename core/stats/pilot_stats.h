#pragma once
// Pilot statistics: a pilot's figures asked of the lobby server and shown in the statistics
// window, or the pilot's page on the statistics web site.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hangarnet {

class Browser;
class LobbySocket;
class LobbyState;
class StatsView;
class UserList;

inline constexpr int kStatRows = 14;
inline constexpr std::array<std::string_view, kStatRows> kStatCaptions = {
    "Sorties",     "Won",    "Lost",    "Landed",        "Disco",        "KIA",
    "MIA",         "Bailed", "Crashed", "Kills fighter", "Kills bomber", "Kills cars+trains",
    "Kills armor", "Score"};

// A pilot's figures as the lobby server sends them: a name and 14 rows of two numbers.
struct PilotFigures {
    std::string pilot;  // the heading
    std::array<std::array<std::int32_t, 2>, kStatRows> rows{};
};

// Applies a "GetStatUser" reply: the 28 figures are stored one by one, then the heading. A
// figure that does not convert throws ConvertError; the figures stored before it keep their new
// values and the heading is left as it was.
void ApplyStatReply(PilotFigures& figures, std::string_view message);

// The pilot's page on the statistics web site.
std::string StatPageUrl(std::string_view web_base, std::int32_t pilot_id);

// The text of cell (column, row) of the statistics grid: caption, first and second figure.
std::string StatCellText(const PilotFigures& figures, int column, int row);

class PilotStats {
  public:
    struct Deps {
        LobbySocket& socket;
        Browser& browser;
        StatsView& view;
        const LobbyState& lobby;
        const UserList& user_list;
    };
    explicit PilotStats(Deps deps) : deps_(deps) {}

    void SetWebBase(std::string web_base) { web_base_ = std::move(web_base); }

    // The menus: the figures or the web page of the user chosen in the user list or in a seat
    // grid.
    void RequestForSelectedUser();
    void RequestForSeatUser();
    void OpenPageOfSelectedUser();
    void OpenPageOfSeatUser();

    // The server's reply: the figures are shown.
    void ApplyGetStatUser(std::string_view message);

    const PilotFigures& Figures() const { return figures_; }

  private:
    void Request(std::string_view nick, std::int32_t pilot_id);
    void OpenPage(std::int32_t pilot_id);

    Deps deps_;
    std::string web_base_;
    PilotFigures figures_;
};

}  // namespace hangarnet

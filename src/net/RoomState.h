#pragma once

#include <algorithm>
#include <vector>

namespace grombolt::net {

// What a client knows of its room, as far as the messages handed to the game have told it.
struct RoomState {
  int you = 0;  // 0 while in no room
  int master = 0;
  int maxPlayers = 0;
  bool visible = true;
  bool open = true;
  std::vector<int> players;

  bool joined() const { return you != 0; }
  bool isMaster() const { return joined() && master == you; }
  bool Has(int player) const { return std::find(players.begin(), players.end(), player) != players.end(); }
};

}  // namespace grombolt::net

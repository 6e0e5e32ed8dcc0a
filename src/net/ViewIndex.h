#pragma once

#include <map>
#include <vector>

#include "engine/Ref.h"
#include "platform/room.h"

namespace grombolt::net {

// The network views this client knows, by their room-wide id.
class ViewIndex {
 public:
  // Gives the view its id and owner and indexes it; false, and nothing changed, when another
  // live view holds the id.
  bool Add(room::NetworkView& view, int viewId, int owner);
  // Only the view itself: another one may hold its id by now.
  void Remove(const room::NetworkView& view);
  room::NetworkView* Find(int viewId) const;
  // The free id in [first, last] that comes next after the one last handed out there, so ids of
  // objects just destroyed are not reused at once; 0 when every id there is taken.
  int NextFree(int first, int last);
  // Notes that another client handed out `viewId` of the range from `first`, so that this one, should
  // it hand out ids there later (as a new master does), goes on after it: the room still holds the
  // views whose copies died here without being destroyed over the room, such as fallen enemies.
  void NoteGiven(int first, int viewId);
  std::vector<room::NetworkView*> views() const;
  // Drops the views a room made, keeping those authored in levels.
  void ForgetRoomViews();

 private:
  std::map<int, Ref<room::NetworkView>> views_;
  std::map<int, int> lastGiven_;  // by the first id of a range
};

}  // namespace grombolt::net

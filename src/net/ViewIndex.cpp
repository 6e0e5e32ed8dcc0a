/*
 * Maps room-wide ids to views and picks unused ids. An entry's Ref can be empty once its view is
 * gone: Find then answers null, so the id counts as free and Add may overwrite it.
 */
#include "net/ViewIndex.h"

#include "net/wire/RoomWire.h"

namespace grombolt::net {

bool ViewIndex::Add(room::NetworkView& view, int viewId, int owner) {
  if (room::NetworkView* holder = Find(viewId); holder && holder != &view) return false;
  // Must precede Assign, because Remove finds the old entry by the id the view still carries.
  Remove(view);
  view.Assign(viewId, owner);
  views_[viewId] = &view;
  return true;
}

void ViewIndex::Remove(const room::NetworkView& view) {
  const auto found = views_.find(view.viewId());
  if (found != views_.end() && found->second.get() == &view) views_.erase(found);
}

room::NetworkView* ViewIndex::Find(int viewId) const {
  const auto found = views_.find(viewId);
  return found == views_.end() ? nullptr : found->second.get();
}

int ViewIndex::NextFree(int first, int last) {
  // A new range starts at `last`, so the first step wraps to `first`: for 1 to 3 the ids come out
  // as 1, 2, 3, then 1 again if free.
  int& given = lastGiven_.try_emplace(first, last).first->second;
  for (int tried = 0; tried <= last - first; ++tried) {
    given = given >= last ? first : given + 1;
    if (!Find(given)) return given;
  }
  return 0;
}

void ViewIndex::NoteGiven(int first, int viewId) { lastGiven_[first] = viewId; }

std::vector<room::NetworkView*> ViewIndex::views() const {
  std::vector<room::NetworkView*> live;
  for (const auto& [id, view] : views_) {
    if (view) live.push_back(view.get());
  }
  return live;
}

void ViewIndex::ForgetRoomViews() {
  std::erase_if(views_, [](const auto& entry) {
    // Ids below the first runtime one belong to levels; those entries go only if their view is
    // gone.
    if (entry.first < static_cast<int>(wire::kFirstRuntimeSceneView)) return !entry.second;
    if (entry.second) entry.second->Assign(0, 0);
    return true;
  });
  lastGiven_.clear();
}

}  // namespace grombolt::net

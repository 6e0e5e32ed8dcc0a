#pragma once

#include <string>

#include "CoopWorlds.h"
#include "game/arena/Pickup.h"
#include "platform/physics.h"

namespace grombolt::test {

// Two copies of the game in the small co-op arena, met through the test's room server: the master
// drives Hero1 (player 1) and the joiner Hero2 (player 2). Objects a test adds to the arena are put
// into both worlds with the same authored view, the joiner's first, so that what the master sends as
// its copy starts finds the joiner's copy there.
class PickupWorldsTest : public CoopWorldsTest {
 protected:
  void MeetInArena() { CoopWorldsTest::MeetInArena(master, joiner); }

  // `name` made from `templatePath` at `position` in both worlds, its view authored as `viewId`;
  // `override` is the instance's override object, without braces.
  void PlaceInBoth(const std::string& name, const std::string& templatePath, Vector3 position, int viewId,
                   const std::string& override = "") {
    const std::string entry = R"([{"name": ")" + name + R"(", "template": ")" + templatePath + R"(", "position": [)" +
                              std::to_string(position.x) + ", " + std::to_string(position.y) + ", " + std::to_string(position.z) +
                              R"(], "override": {"NetworkView": {"authoredId": )" + std::to_string(viewId) + "}" +
                              (override.empty() ? "" : ", " + override) + "}}]";
    joiner->Read(entry);
    master->Read(entry);
  }

  // The tank the peer drives touching `pickup` now, before any message of the other peer can arrive.
  static void Touch(CoopPeer& peer, const std::string& pickup, HeroCoop& tank) {
    peer.Get<Pickup>(pickup).TriggerBegin(*tank.GetComponent<BoxCollider>());
  }

  CoopPeer* master = nullptr;
  CoopPeer* joiner = nullptr;
};

}  // namespace grombolt::test

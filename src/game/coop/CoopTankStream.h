#pragma once

#include <optional>

#include "platform/engine.h"
#include "platform/room.h"

namespace grombolt {

class BaseTank;

// What every networked tank, the players' and the enemies', does the same way on the wire: the
// state stream its owner writes (wanted direction, then position) and a copy follows, and the
// screen offset a "NeedShoot" carries.
class CoopTankStream {
 public:
  static constexpr float kDegreesPerRadian = 57.29578f;

  // Where a copy at `current` goes on hearing its owner's `received` position: there at once when
  // `hardsetDistance` or more away, else at most `synchDistance` closer.
  static Vector3 CorrectedPosition(Vector3 current, Vector3 received, float hardsetDistance, float synchDistance);
  // The owner writes `moveVec` then the tank's position. A copy reads both in that order, moves
  // toward the position and takes the direction; answers whether it read a whole update.
  static bool Serialize(room::Stream& stream, BaseTank& tank, float hardsetDistance, float synchDistance);

  // The aimed screen point minus the tank's own screen point, through the main camera; none
  // without a camera.
  static std::optional<Vector2> ScreenOffset(const BaseTank& tank, Vector2 touchPos);
  // The turret angle a received offset stands for: only its direction counts.
  static float TowerAngle(Vector2 sub);
};

}  // namespace grombolt

/*
 * Turns a tank's movement and aim into network values and back. Serialize sends or applies the
 * state, with CorrectedPosition limiting the copy's step; ScreenOffset makes a shot order's offset
 * and TowerAngle turns it into an angle.
 */
#include "game/coop/CoopTankStream.h"

#include <cmath>

#include "game/battle/BaseTank.h"
#include "platform/render.h"

namespace grombolt {

Vector3 CoopTankStream::CorrectedPosition(Vector3 current, Vector3 received, float hardsetDistance, float synchDistance) {
  // With limits 5 and 1, a copy 3 away moves 1 closer, while one 5 away jumps the whole way.
  if (Vector3::Distance(current, received) >= hardsetDistance) return received;
  return Vector3::MoveTowards(current, received, synchDistance);
}

bool CoopTankStream::Serialize(room::Stream& stream, BaseTank& tank, float hardsetDistance, float synchDistance) {
  Transform& body = tank.transform();
  if (stream.isWriting()) {
    stream.Send(tank.moveVec);
    stream.Send(body.position());
    return false;
  }
  room::Argument move = Vector3::zero();
  room::Argument position = Vector3::zero();
  // Both values are read before either is applied, so an incomplete update leaves the tank
  // unchanged.
  if (!stream.Receive(move) || !stream.Receive(position)) return false;
  body.SetPosition(CorrectedPosition(body.position(), std::get<Vector3>(position), hardsetDistance, synchDistance));
  tank.moveVec = std::get<Vector3>(move);
  return true;
}

std::optional<Vector2> CoopTankStream::ScreenOffset(const BaseTank& tank, Vector2 touchPos) {
  Camera* camera = Camera::main(tank.world());
  if (!camera) return std::nullopt;
  Vector3 p = camera->WorldToScreenPoint(tank.transform().position());
  return Vector2{touchPos.x - p.x, touchPos.y - p.y};
}

// An offset of (0, 10) gives 90 - 90 = 0, and (10, 0) gives -90.
float CoopTankStream::TowerAngle(Vector2 sub) { return std::atan2(sub.y, sub.x) * kDegreesPerRadian - 90; }

}  // namespace grombolt

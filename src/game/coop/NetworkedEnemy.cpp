/*
 * Gives a campaign enemy its networked frame step, aiming, damage and streaming, mostly by handing
 * each to CoopEnemySync or CoopTankStream. A hit enters at TakeDamage, which passes it on with the
 * view, and NeedDamage, registered as a remote call, applies it to this copy's body.
 */
#include "game/coop/NetworkedEnemy.h"

#include "game/coop/CoopContract.h"
#include "game/coop/CoopEnemySync.h"
#include "game/coop/CoopTankStream.h"
#include "game/enemies/BaseEnemyTank.h"
#include "game/enemies/EnemyHiding.h"
#include "game/enemies/EnemyTank2.h"
#include "platform/roomschema.h"
#include "platform/schema.h"

namespace grombolt {

// The bodies are visible in this .cpp alone, so a new Base needs its own explicit instantiation at
// the end or its users will not link.
template <class Base>
void NetworkedEnemy<Base>::Describe(ComponentKind& kind) {
  Base::Describe(kind);
  kind.Field("hardsetDistance", &NetworkedEnemy::hardsetDistance).Field("synchDistance", &NetworkedEnemy::synchDistance);
  room::RemoteCallable(kind, std::string(coop::call::kNeedShoot), &NetworkedEnemy::NeedShoot);
  room::RemoteCallable(kind, std::string(coop::call::kNeedDamage), &NetworkedEnemy::NeedDamage);
}

template <class Base>
bool NetworkedEnemy<Base>::IsMine() const {
  return CoopEnemySync::IsMine(view);
}

template <class Base>
void NetworkedEnemy<Base>::Start() {
  CoopEnemySync::Start(*this, view, Heros);
  cameOut_ = this->transform().position();
}

template <class Base>
void NetworkedEnemy<Base>::Frame() {
  // Naming BaseTank skips whatever frame step Base itself has, so the wandering below stays under
  // the ownership test.
  this->BaseTank::Frame();
  CoopEnemySync::Retarget(*this, Heros, keepsFallenTarget);
  if (IsMine()) this->Move();
  this->TrackTarget();
}

template <class Base>
void NetworkedEnemy<Base>::CalculateAngleTower(Vector2 touchPos, bool needShoot) {
  CoopEnemySync::CalculateAngleTower(*this, view, touchPos, needShoot, firedHere_);
}

template <class Base>
void NetworkedEnemy<Base>::NeedShoot(Vector2 sub) {
  CoopEnemySync::NeedShoot(*this, sub);
}

template <class Base>
void NetworkedEnemy<Base>::TakeDamage(int damage, BaseBullet* bullet) {
  (void)bullet;
  CoopEnemySync::TakeDamage(view, damage);
}

template <class Base>
void NetworkedEnemy<Base>::NeedDamage(int damage) {
  // Taken before the damage so that the fall is logged once: a hit that lands when health is
  // already zero or less finds the tank not standing.
  const bool standing = this->countHealth > 0;
  // The qualified call reaches the body; a plain TakeDamage would go back to the override above.
  this->BaseTank::TakeDamage(damage, nullptr);
  if (standing && this->countHealth <= 0) CoopEnemySync::LogFall(*this, view, cameOut_);
}

template <class Base>
void NetworkedEnemy<Base>::OnSerializeView(room::Stream& stream) {
  CoopTankStream::Serialize(stream, *this, hardsetDistance, synchDistance);
}

// The campaign enemies the co-op ones are made from.
template class NetworkedEnemy<BaseEnemyTank>;
template class NetworkedEnemy<EnemyTank2>;
template class NetworkedEnemy<EnemyHiding>;

}  // namespace grombolt

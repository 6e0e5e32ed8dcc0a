/*
 * Chooses a crate's weapon by weighted draw and hands it to the tank that takes it. The draw
 * yields only an index, which travels by remote call to SetWeapon; there each client reads the
 * type, bullet count and reload time from its own parallel lists and changes the picture. The two
 * Give methods pass on those three stored values, so they depend on SetWeapon having run.
 */
#include "game/arena/Weapon.h"

#include "game/coop/BotTank.h"
#include "game/coop/CoopContract.h"
#include "game/coop/HeroCoop.h"
#include "platform/roomschema.h"
#include "platform/schema.h"

namespace grombolt {

void Weapon::Describe(ComponentKind& kind) {
  DescribePickup(kind);
  kind.Field("bullets", &Weapon::bullets)
      .Field("chances", &Weapon::chances)
      .Field("countBulletsIndependents", &Weapon::countBulletsIndependents)
      .Field("reloadDurations", &Weapon::reloadDurations)
      .Field("spriteBox", &Weapon::spriteBox)
      .Field("spriteTriple", &Weapon::spriteTriple)
      .Field("spritePower", &Weapon::spritePower)
      .Field("spriteMachineGun", &Weapon::spriteMachineGun)
      .Field("spriteFrisbee", &Weapon::spriteFrisbee);
  // Start sends its call under this same name; the two must stay the same for the choice to
  // arrive.
  room::RemoteCallable(kind, std::string(coop::call::kSetWeapon), &Weapon::SetWeapon);
}

// Only the master chooses; the others learn the choice from its call.
void Weapon::Start() {
  Pickup::Start();
  const room::RoomService* service = room::RoomService::Of(world());
  // Without a room service, or outside a room, there is no master to wait for and this client
  // draws for itself.
  if (service && service->inRoom() && !service->isMasterClient()) return;
  const int chosen = world().random().WeightedIndex(chances);
  // With a negative index or no view nothing is sent, and the crate keeps the values it has.
  if (chosen >= 0 && view) view->RPC(coop::call::kSetWeapon, {chosen});
}

// A table whose lists are of different lengths is refused here rather than read past its end.
void Weapon::SetWeapon(int value) {
  const auto index = static_cast<std::size_t>(value);
  // A negative value turns into a huge index in the cast above, but the sign test comes first.
  // `chances` is not compared, since it only steers the draw.
  if (value < 0 || index >= bullets.size() || index >= countBulletsIndependents.size() || index >= reloadDurations.size()) {
    Log::Error("Weapon " + object().path() + ": \"SetWeapon\" with " + std::to_string(value) + ", which its weapon table has no entry for");
    return;
  }
  typeBullet = bullets[index];
  countBulletsIndependent = countBulletsIndependents[index];
  reloadDuration = reloadDurations[index];
  // A type without a picture leaves the box's present sprite in place.
  if (const std::string& picture = PictureOf(typeBullet); spriteBox && !picture.empty()) spriteBox->sprite = picture;
}

const std::string& Weapon::PictureOf(TypeBullets type) const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string none;
  switch (type) {
    case TypeBullets::Triple: return spriteTriple;
    case TypeBullets::Power: return spritePower;
    case TypeBullets::MachineGun: return spriteMachineGun;
    case TypeBullets::Frisbee: return spriteFrisbee;
    default: return none;
  }
}

void Weapon::GiveToBot(BotTank& bot) { bot.NewWeapon(typeBullet, countBulletsIndependent, reloadDuration); }

// A bot is armed by a direct call, but a player's tank through a remote call on its own view.
void Weapon::GiveToPlayer(HeroCoop& tank) {
  tank.view->RPC(coop::call::kNewWeapon,
                 {room::WeaponCode{static_cast<int>(typeBullet)}, countBulletsIndependent, reloadDuration});
}

}  // namespace grombolt

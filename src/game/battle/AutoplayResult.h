#pragma once

#include <string>

#include "platform/engine.h"

namespace grombolt {

// The referee of an --autoplay battle, on an object of its own so that it outlives the player's
// tank: when the battle controller ends the battle — or when the bot has fought kGiveUpSeconds of
// game time without an end — it prints the one result line on standard output, and quits when the
// run was for this battle alone. Won or lost is the controller's word: a co-op battle won while the
// player's own tank lay fallen is a win.
class AutoplayResult : public Component {
 public:
  static constexpr float kGiveUpSeconds = 600;

  // Puts a referee in the scene of the battle's `tank` unless one is there already.
  static void Watch(const Object& tank);
  // Stars of a battle won with `health` of `fullHealth` left: ⌈3 × health ÷ full⌉, from 1 to 3.
  static int StarsFor(int health, int fullHealth);
  // "result: win level=Sandbox seed=1 time=12.34 health=5 stars=3".
  static std::string Line(bool won, const std::string& level, std::uint64_t seed, float time, int health, int stars);

  void Start() override;
  void Frame() override;

 private:
  void Report(bool won);
  static std::string BotPartnerHealth();

  bool reported_ = false;
  float startTime_ = 0;
};

}  // namespace grombolt

#pragma once

#include <string>

#include "platform/engine.h"

namespace grombolt {

// One level of a world's grid: its number while it is open, a lock while it is closed, and the
// stars earned on it. It reads the campaign once, when it starts.
class LevelCell : public Component {
 public:
  static void Describe(ComponentKind& kind);

  // 1-based, as in the level's name.
  int numberLevel = 1;
  std::string nameWorld;
  // An object with a Text.
  Ref<Object> numberText;
  Ref<Object> lockImage;
  Ref<Object> star1active;
  Ref<Object> star2active;
  Ref<Object> star3active;
  Ref<Object> star1passive;
  Ref<Object> star2passive;
  Ref<Object> star3passive;

  void Start() override;

 private:
  void ShowNumber() const;
  void ShowOpen(bool open) const;
  void ShowStars(int countStars) const;
};

}  // namespace grombolt

#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

// The title shown for a moment as a level starts: the world's name in the player's language and
// the level's number ("SNOW 5"), or "TUTORIAL". A co-op battle has none.
class NumberLevel : public Component {
 public:
  static constexpr float kShowTime = 1;

  static void Describe(ComponentKind& kind);
  // Upper case for the scripts the game's languages are written in (Latin and Cyrillic); other
  // characters stay as they are. `text` is UTF-8.
  static std::string UpperCase(std::string_view text);

  Ref<Text> nameLevel;
  // Repeats the title (a shadow under it).
  Ref<Text> nameLevel2;

  void Start() override;

 private:
  std::string Title() const;
};

}  // namespace grombolt

#pragma once

#include "platform/engine.h"

namespace grombolt {

// A plain level list without data of its own: it plays the campaign's current level, and goes
// back to the world selection.
class SelectLevel : public Component {
 public:
  static void Describe(ComponentKind& kind);

  void ClickBack();
  // The level played is the campaign's current one, whatever `number` says.
  void OpenLevel(int number);
};

}  // namespace grombolt

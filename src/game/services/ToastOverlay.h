#pragma once

#include <string>

#include "platform/engine.h"

namespace grombolt {

class Text;

// A short line shown over every scene for a moment, then hidden: the game's toast. One lives for
// the whole run (its canvas sorts above every screen's); a later one removes itself.
class ToastOverlay : public Component {
 public:
  // How long a short toast stays, in real seconds: a paused game still sees it go.
  static constexpr float kShortDuration = 2;

  static Ref<ToastOverlay> instance;
  static void Describe(ComponentKind& kind);

  void Created() override;
  void Start() override;

  // Shows `text` now, in place of any toast still showing.
  void Show(const std::string& text);
  bool isShowing() const { return panel && panel->activeSelf(); }

  // The toast's box, hidden while no toast shows, and the line in it.
  Ref<Object> panel;
  Ref<Text> message;
  float duration = kShortDuration;

 private:
  Routine HideLater();

  RoutineHandle hiding_;
};

}  // namespace grombolt

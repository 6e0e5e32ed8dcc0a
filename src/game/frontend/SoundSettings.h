#pragma once

namespace grombolt {

// What the sound player reads of the player's settings: whether effects and music are switched
// on. The settings keeper of the campaign implements it, so the front end needs nothing of it.
class SoundSettings {
 public:
  virtual ~SoundSettings() = default;
  virtual bool isSoundOn() const = 0;
  virtual bool isMusicOn() const = 0;
};

}  // namespace grombolt

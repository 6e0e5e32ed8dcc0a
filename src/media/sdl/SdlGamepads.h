#pragma once

#include <map>

struct _SDL_GameController;
union SDL_Event;

namespace grombolt {

struct InputEvent;
class World;

// The game controllers SDL knows, through its game-controller API, so that every pad reads with the
// same stick and trigger layout. Pads plugged in before the start or while the game runs are opened
// as SDL announces them, and closed when pulled out; their sticks, triggers and buttons reach the
// input as raw events. Without the controller subsystem (no driver) it quietly handles nothing.
class SdlGamepads {
 public:
  explicit SdlGamepads(World& world);
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Events that are not a controller's are left alone.
  void Handle(const SDL_Event& event);

 private:
  void Open(int deviceIndex);
  void Close(int instanceId);
  void Move(const SDL_Event& event);
  void Press(const SDL_Event& event);

  void Queue(const InputEvent& event) const;

  World& world_;
  bool started_ = false;
  // By SDL's instance id, which names a pad from plugging in to pulling out.
  std::map<int, _SDL_GameController*> open_;
};

}  // namespace grombolt

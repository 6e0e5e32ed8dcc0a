#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace grombolt {

class ComponentKind;

// Emits particles from its object: a burst at the start of each cycle of `duration` seconds and a
// steady `rateOverTime`, both scaled by the quality level's particle fraction. Particles fly in a
// cone of `coneAngle` degrees around the object's up (180: every direction), fall with `gravity`,
// and change from the start to the end size and colour over their life. They live in world space,
// on game time, and are simulated without a window too, so their numbers can be counted headless.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
  };

  static void Describe(ComponentKind& kind);

  // Starts a new cycle of emission (with its burst); particles already alive go on.
  void Play();
  // Emits no more; particles already alive live out their lives.
  void Stop();
  void Clear() { particles_.clear(); }
  // Emits `count` particles now, whatever the quality level.
  void Emit(int count);
  // True while emitting, and after a last cycle while its particles are alive.
  bool isPlaying() const { return emitting_ || (finishing_ && !particles_.empty()); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float SizeAt(const Particle& particle) const;
  Color ColorAt(const Particle& particle) const;

  void Created() override;
  void Start() override;
  void Frame() override;

  float duration = 1;
  bool loop = true;
  bool playOnStart = true;
  int burstCount = 0;
  float rateOverTime = 10;
  float startLifetime = 1;
  float startSpeed = 5;
  float startSize = 0.3f;
  float endSize = 0.3f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  float coneAngle = 25;
  float gravity = 0;
  int maxParticles = 1000;
  // The shape each particle is drawn with, facing the camera: the soft "Puff" unless a picture or
  // another built-in shape ("Circle", "Ring") is named.
  std::string sprite = "Puff";

 private:
  void EmitScaled(float count);
  void Age(float dt);
  void Emission(float dt);
  Vector3 RandomDirection();

  std::vector<Particle> particles_;
  Random random_;
  bool emitting_ = false;
  bool played_ = false;
  // A last cycle has ended by itself and its particles are still alive.
  bool finishing_ = false;
  float cycleTime_ = 0;
  // Fractions of a particle owed by the steady rate, carried to the next frame.
  float owed_ = 0;
};

}  // namespace grombolt

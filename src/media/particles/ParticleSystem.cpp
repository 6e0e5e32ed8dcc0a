/*
 * Simulates the particles as a vector whose entries are moved and dropped every frame. Frame ages
 * the living ones before it emits, so a new particle keeps age 0 until the next frame. Play, each
 * new cycle and the steady rate emit through EmitScaled, which applies the quality fraction and
 * passes whole numbers on to Emit; a direct call to Emit skips that scaling.
 */
#include "media/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentKind.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/math/MathUtil.h"
#include "media/render/Quality.h"

namespace grombolt {
namespace {

constexpr float kDegrees = 3.14159265f / 180;

void MustNotBeNegative(const float& value) {
  if (value < 0) throw FieldError("must not be negative");
}

}  // namespace

void ParticleSystem::Describe(ComponentKind& kind) {
  kind.Field("duration", &ParticleSystem::duration, [](const float& v) { MustBePositive(v); })
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnStart", &ParticleSystem::playOnStart)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("rateOverTime", &ParticleSystem::rateOverTime, MustNotBeNegative)
      .Field("startLifetime", &ParticleSystem::startLifetime, [](const float& v) { MustBePositive(v); })
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize, MustNotBeNegative)
      .Field("endSize", &ParticleSystem::endSize, MustNotBeNegative)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("sprite", &ParticleSystem::sprite)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear);
}

// Each system draws from a generator of its own, so the effects shown never shift the game's
// random sequence (and with it a seeded run) when the quality level changes their counts.
void ParticleSystem::Created() { random_.Seed(static_cast<std::uint64_t>(world().random().Range(0, 1 << 30))); }

void ParticleSystem::Start() {
  // A Play called before Start has already given its burst, and played_ keeps it from being given
  // twice.
  if (playOnStart && !played_) Play();
}

void ParticleSystem::Play() {
  emitting_ = true;
  played_ = true;
  finishing_ = false;
  cycleTime_ = 0;
  owed_ = 0;
  EmitScaled(static_cast<float>(burstCount));
}

void ParticleSystem::Stop() {
  emitting_ = false;
  finishing_ = false;
}

// Carries the fraction over, or a low rate would never emit. At 10 a second, a frame of 0.016 s
// and a quality fraction of 0.5, each call adds 0.08, and the 13th brings owed_ to 1.04: one
// particle leaves and 0.04 stays.
void ParticleSystem::EmitScaled(float count) {
  owed_ += count * Quality::Of(world()).particleFraction();
  int whole = static_cast<int>(owed_);
  owed_ -= static_cast<float>(whole);
  Emit(whole);
}

void ParticleSystem::Emit(int count) {
  // From where the emitter is drawn, so that what a moving body gives off leaves it on screen.
  Vector3 origin = transform().DrawnPosition();
  // Particles beyond maxParticles are dropped, not owed: EmitScaled has already subtracted them.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    particles_.push_back({origin, RandomDirection() * startSpeed, 0, startLifetime});
  }
}

Vector3 ParticleSystem::RandomDirection() {
  // Drawing the cosine rather than the angle spreads directions evenly over the cone instead of
  // crowding them at its axis. 180 degrees gives -1 to 1, the full sphere; beyond that the cosine
  // would rise again, hence the min.
  float cosine = random_.Range(std::cos(std::min(coneAngle, 180.0f) * kDegrees), 1.0f);
  float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
  float around = random_.Range(0.0f, 360.0f) * kDegrees;
  Vector3 local{sine * std::cos(around), cosine, sine * std::sin(around)};
  return transform().rotation() * local;
}

void ParticleSystem::Frame() {
  float dt = time().deltaTime();
  Age(dt);
  if (emitting_) Emission(dt);
}

void ParticleSystem::Age(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so with gravity 10 and a step of 0.1 a resting particle
    // already drops 0.1 in its first step.
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Emission(float dt) {
  cycleTime_ += dt;
  if (cycleTime_ >= duration) {
    if (!loop) {
      emitting_ = false;
      finishing_ = true;
      return;
    }
    // Subtracting keeps the overshoot, so cycles do not drift: 1.02 with a duration of 1 goes on
    // from 0.02.
    cycleTime_ -= duration;
    EmitScaled(static_cast<float>(burstCount));
  }
  EmitScaled(rateOverTime * dt);
}

float ParticleSystem::SizeAt(const Particle& particle) const {
  return Lerp(startSize, endSize, particle.age / particle.lifetime);
}

Color ParticleSystem::ColorAt(const Particle& particle) const {
  return Color::Lerp(startColor, endColor, particle.age / particle.lifetime);
}

}  // namespace grombolt

#include "Synth.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>

#include "WavWriter.h"

namespace soundsynth {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(WavWriter::kSampleRate);

// xorshift32: the same stream on every compiler, unlike the standard distributions.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

float Square(float phase) { return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f; }
float Triangle(float phase) { return 4.0f * std::fabs(std::fmod(phase, 1.0f) - 0.5f) - 1.0f; }
float Sine(float phase) { return std::sin(2 * kPi * phase); }
float Frequency(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// Rises over `attack` seconds, then falls exponentially so it is silent by `length`.
float Envelope(float t, float length, float attack) {
  if (t < attack) return t / attack;
  float left = 1.0f - (t - attack) / (length - attack);
  return left <= 0 ? 0 : left * left;
}

std::size_t SampleCount(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Runs `voice(t, dt)` for every sample of a sound `seconds` long.
std::vector<float> Render(float seconds, const std::function<float(float)>& voice) {
  std::vector<float> out(SampleCount(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = voice(static_cast<float>(i) / kRate);
  return out;
}

// A tone whose frequency glides from `from` to `to` Hz; the phase is integrated so the glide is smooth.
std::function<float(float)> Glide(float from, float to, float seconds, float (*wave)(float)) {
  auto phase = std::make_shared<float>(0.0f);
  return [=](float t) {
    float f = from + (to - from) * std::min(t / seconds, 1.0f);
    *phase += f / kRate;
    return wave(*phase);
  };
}

// One-pole low-pass filtered noise.
std::function<float(float)> Rumble(std::uint32_t seed, float smoothing) {
  auto noise = std::make_shared<Noise>(seed);
  auto last = std::make_shared<float>(0.0f);
  return [=](float) {
    *last += smoothing * (noise->Next() - *last);
    return *last;
  };
}

Sound Shot() {
  auto tone = Glide(900, 180, 0.14f, Square);
  auto hiss = Rumble(11, 0.5f);
  return {"Shot", Render(0.16f, [=](float t) { return Envelope(t, 0.16f, 0.003f) * (0.35f * tone(t) + 0.3f * hiss(t)); })};
}

Sound Hit() {
  auto thump = Glide(220, 70, 0.18f, Sine);
  auto crack = Rumble(23, 0.35f);
  return {"Hit", Render(0.2f, [=](float t) { return Envelope(t, 0.2f, 0.002f) * (0.6f * thump(t) + 0.5f * crack(t)); })};
}

Sound Explosion() {
  auto roar = Rumble(37, 0.08f);
  auto boom = Glide(90, 35, 0.9f, Sine);
  return {"Explosion", Render(1.0f, [=](float t) { return Envelope(t, 1.0f, 0.005f) * (1.6f * roar(t) + 0.5f * boom(t)); })};
}

// A tank's engine while it drives: a low putter over a rumble, whole cycles of each in one second so
// that it loops without a seam in its tones.
Sound Engine() {
  auto rumble = Rumble(53, 0.05f);
  return {"Engine", Render(1.0f, [=](float t) {
            float putter = 0.6f + 0.4f * Sine(10 * t);
            return putter * (0.3f * Square(50 * t) * 0.5f + 0.9f * rumble(t));
          })};
}

Sound Button() {
  auto blip = Glide(1320, 1100, 0.07f, Sine);
  return {"Button", Render(0.08f, [=](float t) { return 0.5f * Envelope(t, 0.08f, 0.002f) * blip(t); })};
}

// Notes one after another, each `noteSeconds` long, in semitones from A4.
Sound Jingle(std::string name, std::vector<int> notes, float noteSeconds) {
  float total = noteSeconds * static_cast<float>(notes.size());
  return {std::move(name), Render(total, [=](float t) {
            auto index = std::min(static_cast<std::size_t>(t / noteSeconds), notes.size() - 1);
            float local = t - noteSeconds * static_cast<float>(index);
            float length = index + 1 == notes.size() ? noteSeconds : noteSeconds * 0.95f;
            float f = Frequency(notes[index]);
            return 0.35f * Envelope(local, length, 0.01f) * (Triangle(f * t) + 0.3f * Square(f * t * 0.5f));
          })};
}

Sound Teleport() {
  auto sweep = Glide(300, 1500, 0.5f, Sine);
  return {"Teleport", Render(0.55f, [=](float t) {
            float wobble = 1 + 0.3f * Sine(t * 18);
            return 0.45f * Envelope(t, 0.55f, 0.05f) * sweep(t) * wobble;
          })};
}

Sound Hide() {
  auto sink = Glide(620, 140, 0.35f, Triangle);
  return {"Hide", Render(0.4f, [=](float t) { return 0.45f * Envelope(t, 0.4f, 0.01f) * sink(t); })};
}

// A loop of `bars` bars of four beats: a bass note per beat and a lead note per half beat, drawn
// from `chords` (one per bar) and the `lead` pattern. Every note dies out inside its own step and
// the loop is a whole number of steps long, so its end meets its start without a click.
struct Loop {
  std::string name;
  float beatsPerMinute;
  std::vector<int> chords;
  std::array<int, 8> lead;
  float (*leadWave)(float);
};

Sound Music(const Loop& loop) {
  const std::size_t stepSamples = SampleCount(30.0f / loop.beatsPerMinute);
  const std::size_t steps = loop.chords.size() * 8;
  const float step = static_cast<float>(stepSamples) / kRate;
  Noise hat(53);
  std::vector<float> out(stepSamples * steps);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::size_t s = i / stepSamples;
    float local = static_cast<float>(i % stepSamples) / kRate;
    float t = static_cast<float>(i) / kRate;
    int root = loop.chords[s / 8] - 24;
    float bass = s % 2 == 0 ? Triangle(Frequency(root) * t) * Envelope(local, step, 0.005f) : 0.0f;
    float lead = loop.leadWave(Frequency(root + 24 + loop.lead[s % 8]) * t) * Envelope(local, step * 0.9f, 0.004f);
    float tick = s % 2 == 1 ? hat.Next() * Envelope(local, 0.03f, 0.001f) : 0.0f;
    out[i] = 0.45f * bass + 0.18f * lead + 0.08f * tick;
  }
  return {loop.name, std::move(out)};
}

}  // namespace

std::vector<Sound> Synth::All() {
  return {Shot(),
          Hit(),
          Explosion(),
          Engine(),
          Button(),
          Jingle("Win", {3, 7, 10, 15, 15}, 0.13f),
          Jingle("GameOver", {-2, -5, -9, -14}, 0.28f),
          Teleport(),
          Hide(),
          Music({"MenuMusic", 100, {0, -4, -7, -2}, {0, 7, 12, 7, 3, 7, 10, 7}, Triangle}),
          Music({"BattleMusic1", 132, {0, 0, -4, -2}, {0, 12, 10, 7, 0, 7, 3, 5}, Square}),
          Music({"BattleMusic2", 140, {-5, -7, -4, -2}, {0, 3, 7, 12, 10, 7, 3, 0}, Square}),
          Music({"BattleMusic3", 120, {0, 3, -2, -4}, {12, 7, 3, 0, 3, 7, 10, 7}, Triangle}),
          Music({"BattleMusic4", 150, {0, -2, -5, -7}, {0, 0, 12, 0, 10, 0, 7, 5}, Square}),
          Music({"BattleMusic5", 112, {0, 5, 3, -2}, {7, 12, 14, 12, 7, 5, 3, 5}, Sine})};
}

}  // namespace soundsynth

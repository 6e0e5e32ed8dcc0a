/*
 * Maps one stored level number to a row of settings. The getters read the row afresh on each call,
 * so a change by SetLevel shows at the next query.
 */
#include "media/render/Quality.h"

#include "engine/World.h"
#include "engine/math/MathUtil.h"

namespace grombolt {
namespace {

// One row of the table. The initialisers below are positional, so field order here must match
// them.
struct Level {
  std::string_view name;
  bool shadows;
  float particles;
  int samples;
  float resolution;
  bool flat;
  float specular;
  float vignette;
};

// Each step costs little on a phone: the low levels save fill rate (fewer pixels, no shadow
// blending), the high ones add a few instructions per pixel.
constexpr std::array<Level, Quality::kLevels> kTable{{
    {"Very Low", false, 0.25f, 0, 0.7f, true, 0, 0},
    {"Low", false, 0.5f, 0, 0.85f, true, 0, 0},
    {"Medium", true, 0.75f, 2, 1, false, 0, 0},
    {"High", true, 1.0f, 4, 1, false, 0.5f, 0.4f},
    {"Very High", true, 1.0f, 4, 1, false, 0.5f, 0.4f},
    {"Ultra", true, 1.0f, 8, 1, false, 0.5f, 0.4f},
}};

// Does no range check of its own: it relies on SetLevel keeping the level within the table.
const Level& Row(int level) { return kTable[static_cast<std::size_t>(level)]; }

}  // namespace

Quality& Quality::Of(const World& world) {
  if (auto* quality = world.FindSystem<Quality>()) return *quality;
  // One object serves every world lacking a Quality, so a level set through one such world is seen
  // by the others.
  static Quality fallback;
  return fallback;
}

// A level of 9 becomes 5, and -1 becomes 0.
void Quality::SetLevel(int level) { level_ = Clamp(level, 0, kLevels - 1); }
std::string_view Quality::name() const { return Row(level_).name; }
bool Quality::shadows() const { return Row(level_).shadows; }
float Quality::particleFraction() const { return Row(level_).particles; }
int Quality::multisampling() const { return Row(level_).samples; }
float Quality::resolutionScale() const { return Row(level_).resolution; }
bool Quality::flatShading() const { return Row(level_).flat; }
float Quality::specular() const { return Row(level_).specular; }
float Quality::vignette() const { return Row(level_).vignette; }

}  // namespace grombolt

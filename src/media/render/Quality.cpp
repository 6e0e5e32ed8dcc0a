#include "media/render/Quality.h"

#include "engine/World.h"
#include "engine/math/MathUtil.h"

namespace grombolt {
namespace {

struct Level {
  std::string_view name;
  bool shadows;
  float particles;
  int samples;
};

constexpr std::array<Level, Quality::kLevels> kTable{{
    {"Very Low", false, 0.25f, 0},
    {"Low", true, 0.5f, 0},
    {"Medium", true, 0.75f, 2},
    {"High", true, 1.0f, 4},
    {"Very High", true, 1.0f, 4},
    {"Ultra", true, 1.0f, 8},
}};

}  // namespace

Quality& Quality::Of(const World& world) {
  if (auto* quality = world.FindSystem<Quality>()) return *quality;
  static Quality fallback;
  return fallback;
}

void Quality::SetLevel(int level) { level_ = Clamp(level, 0, kLevels - 1); }
std::string_view Quality::name() const { return kTable[static_cast<std::size_t>(level_)].name; }
bool Quality::shadows() const { return kTable[static_cast<std::size_t>(level_)].shadows; }
float Quality::particleFraction() const { return kTable[static_cast<std::size_t>(level_)].particles; }
int Quality::multisampling() const { return kTable[static_cast<std::size_t>(level_)].samples; }

}  // namespace grombolt

#include "game/frontend/NumberLevel.h"

#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/MenuInGame.h"
#include "platform/localization.h"
#include "platform/schema.h"

namespace grombolt {

namespace {

constexpr const char* kTutorialTitle = "TUTORIAL";

// The capital of a lower-case code point of the Latin and Cyrillic alphabets, else the point itself.
char32_t Capital(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à … þ, not ÷
  if (c == 0xFF) return 0x178;                                // ÿ
  if (c >= 0x100 && c <= 0x137 && c % 2 == 1) return c - 1;   // ā … ķ
  if (c >= 0x139 && c <= 0x148 && c % 2 == 0) return c - 1;   // ĺ … ň
  if (c >= 0x14A && c <= 0x177 && c % 2 == 1) return c - 1;   // ŋ … ŷ
  if (c >= 0x179 && c <= 0x17E && c % 2 == 0) return c - 1;   // ź … ž
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;              // а … я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;              // ѐ … џ
  return c;
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

void NumberLevel::Describe(ComponentKind& kind) {
  kind.Field("nameLevel", &NumberLevel::nameLevel).Field("nameLevel2", &NumberLevel::nameLevel2);
}

// Every letter Capital() knows is one or two bytes long, and so is its capital; the bytes of longer
// sequences, and stray ones, are copied as they came.
std::string NumberLevel::UpperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += static_cast<char>(Capital(lead));
      continue;
    }
    const bool pair = (lead & 0xE0) == 0xC0 && i + 1 < text.size() && IsContinuation(text[i + 1]);
    if (!pair) {
      out += text[i];
      continue;
    }
    const char32_t capital = Capital(((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu));
    out += static_cast<char>(0xC0 | (capital >> 6));
    out += static_cast<char>(0x80 | (capital & 0x3F));
  }
  return out;
}

void NumberLevel::Start() {
  if (MenuInGame::isCoop) {
    world().Destroy(object());
    return;
  }
  if (LevelProgressManager::instance) {
    const std::string title = UpperCase(Title());
    if (nameLevel) nameLevel->text = title;
    if (nameLevel2) nameLevel2->text = title;
  }
  world().Destroy(object(), kShowTime);
}

std::string NumberLevel::Title() const {
  const LevelProgressManager& progress = *LevelProgressManager::instance;
  if (progress.isTutorialLevel()) return kTutorialTitle;
  const Localization& texts = Localization::Install(world());
  return texts.Get(progress.GetWorldName(progress.currentWorldIndex)) + " " +
         LevelProgressManager::GetLevelName(progress.currentLevelIndex);
}

}  // namespace grombolt

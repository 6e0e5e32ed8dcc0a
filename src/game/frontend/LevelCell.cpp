#include "game/frontend/LevelCell.h"

#include "game/campaign/LevelProgressManager.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace grombolt {

namespace {

void SetShown(const Ref<Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void LevelCell::Describe(ComponentKind& kind) {
  kind.Field("numberLevel", &LevelCell::numberLevel)
      .Field("nameWorld", &LevelCell::nameWorld)
      .Field("numberText", &LevelCell::numberText)
      .Field("lockImage", &LevelCell::lockImage)
      .Field("star1active", &LevelCell::star1active)
      .Field("star2active", &LevelCell::star2active)
      .Field("star3active", &LevelCell::star3active)
      .Field("star1passive", &LevelCell::star1passive)
      .Field("star2passive", &LevelCell::star2passive)
      .Field("star3passive", &LevelCell::star3passive);
}

void LevelCell::Start() {
  ShowNumber();
  LevelProgressManager* progress = LevelProgressManager::instance.get();
  if (!progress) return;
  const std::string levelName = std::to_string(numberLevel);
  const LevelInfo* level = progress->GetLevelInfo(nameWorld, levelName);
  // Without a record the cell keeps what the scene gave it.
  if (!level) return;
  ShowOpen(progress->IsOpenLevel(nameWorld, levelName));
  ShowStars(level->countStars);
}

void LevelCell::ShowNumber() const {
  Text* label = numberText ? numberText->GetComponent<Text>() : nullptr;
  if (label) label->text = std::to_string(numberLevel);
}

void LevelCell::ShowOpen(bool open) const {
  SetShown(numberText, open);
  SetShown(lockImage, !open);
}

// A level not yet won shows no star slots at all; a won one shows all three slots and its stars in them.
void LevelCell::ShowStars(int countStars) const {
  const Ref<Object>* active[] = {&star1active, &star2active, &star3active};
  const Ref<Object>* passive[] = {&star1passive, &star2passive, &star3passive};
  for (int i = 0; i < 3; ++i) {
    SetShown(*passive[i], countStars > 0);
    SetShown(*active[i], countStars >= i + 1);
  }
}

}  // namespace grombolt

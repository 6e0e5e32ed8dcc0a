/*
 * Writes the state of the battle into whichever widgets the scene supplies, skipping the ones left
 * empty. The end banner starts hidden, and both outcomes go through ShowEnd, which sets the text
 * before the panel appears.
 */
#include "game/battle/SandboxMenu.h"

#include <algorithm>
#include <string>

#include "platform/schema.h"

namespace grombolt {

void SandboxMenu::Describe(ComponentKind& kind) {
  kind.Field("countEnemiesText", &SandboxMenu::countEnemiesText)
      .Field("healthFill", &SandboxMenu::healthFill)
      .Field("endPanel", &SandboxMenu::endPanel)
      .Field("endText", &SandboxMenu::endText);
}

void SandboxMenu::Created() {
  if (endPanel) endPanel->SetActive(false);
}

void SandboxMenu::Win() { ShowEnd("Every target destroyed!"); }

void SandboxMenu::GameOver() { ShowEnd("Your tank was destroyed"); }

void SandboxMenu::ShowEnd(const char* text) {
  if (endText) endText->text = text;
  if (endPanel) endPanel->SetActive(true);
}

void SandboxMenu::RefreshCountEnemies(int count) {
  if (countEnemiesText) countEnemiesText->text = "Targets left: " + std::to_string(count);
}

void SandboxMenu::RefreshHealthBar(float percentage) {
  // A percentage of 75 fills 0.75 of the bar; values below 0 or above 100 stop at its ends.
  if (healthFill) healthFill->fillAmount = std::clamp(percentage / 100, 0.0f, 1.0f);
}

}  // namespace grombolt

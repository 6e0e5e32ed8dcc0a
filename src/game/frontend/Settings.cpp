/*
 * Shows the stored settings and passes the player's choices on to OthersManager. A control choice
 * is stored first, and RefreshOptionsView then repaints the groups from what is stored. A quality
 * choice runs the other way: the toggles are set first, and RefreshQuality reads the choice from
 * them, then applies and stores it. Created therefore fills the view from the store before it lets
 * the quality toggles speak.
 */
#include "game/frontend/Settings.h"

#include "game/campaign/OthersManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/SoundManager.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/schema.h"

namespace grombolt {

void Settings::Describe(ComponentKind& kind) {
  kind.Field("toggle", &Settings::toggle)
      .Field("panelControl1", &Settings::panelControl1)
      .Field("panelControl2", &Settings::panelControl2)
      .Field("panelControl3", &Settings::panelControl3)
      .Field("panelControl4", &Settings::panelControl4)
      .Field("imagesButton1", &Settings::imagesButton1)
      .Field("imagesButton2", &Settings::imagesButton2)
      .Field("imagesButton3", &Settings::imagesButton3)
      .Field("imagesButton4", &Settings::imagesButton4)
      .Field("textButton1", &Settings::textButton1)
      .Field("textButton2", &Settings::textButton2)
      .Field("textButton3", &Settings::textButton3)
      .Field("textButton4", &Settings::textButton4)
      .Field("toggleLow", &Settings::toggleLow)
      .Field("toggleMedium", &Settings::toggleMedium)
      .Field("toggleHigh", &Settings::toggleHigh)
      .Method("ClickControlPadTap", &Settings::ClickControlPadTap)
      .Method("ClickControl2PadsNeedShoot", &Settings::ClickControl2PadsNeedShoot)
      .Method("ClickControl2PadsAutoShoot", &Settings::ClickControl2PadsAutoShoot)
      .Method("ClickControlPadShootAutoAim", &Settings::ClickControlPadShootAutoAim)
      .Method("ClickUseLeftHanded", &Settings::ClickUseLeftHanded)
      .Method("ClickToggleQuality", &Settings::ClickToggleQuality)
      .Method("RefreshToggle", &Settings::RefreshToggle)
      .Method("ClickClose", &Settings::ClickClose)
      .Method("ClickQualityLow", &Settings::ClickQualityLow)
      .Method("ClickQualityMedium", &Settings::ClickQualityMedium)
      .Method("ClickQualityHigh", &Settings::ClickQualityHigh);
}

// The order is that of the groups on the screen, 1 to 4.
std::array<Settings::Group, 4> Settings::Groups() {
  // The names are compared with the stored typeControl and are also what the click handlers pass
  // to ChooseControl, so both places must spell them alike. The entries point at this component's
  // own members, so an array must not outlive it.
  return {{{"PadTap", &panelControl1, &imagesButton1, &textButton1},
           {"2PadsNeedShoot", &panelControl2, &imagesButton2, &textButton2},
           {"2PadsAutoShoot", &panelControl3, &imagesButton3, &textButton3},
           {"PadShootAutoAim", &panelControl4, &imagesButton4, &textButton4}}};
}

// The first switched-on toggle in this order decides.
std::array<Settings::QualityChoice, 3> Settings::QualityChoices() {
  return {{{"Low", &toggleLow}, {"Medium", &toggleMedium}, {"High", &toggleHigh}}};
}

void Settings::Created() {
  // ShowStoredQuality must come before RefreshQuality, which goes by the toggles: in the other
  // order, whatever state they came with would be applied and stored over the player's choice.
  RefreshOptionsView();
  ShowStoredQuality();
  RefreshQuality();
}

void Settings::ShowStoredQuality() {
  const OthersManager* settings = OthersManager::instance.get();
  for (const QualityChoice& choice : QualityChoices()) {
    // A stored name that matches none of the three, or a missing OthersManager, leaves the toggles
    // off, and RefreshQuality then changes nothing.
    if (*choice.toggle) (*choice.toggle)->SetIsOnWithoutNotify(settings && settings->info.quality == choice.name);
  }
}

void Settings::RefreshOptionsView() {
  const OthersManager* settings = OthersManager::instance.get();
  if (!settings) return;
  if (toggle) toggle->SetIsOnWithoutNotify(settings->info.useControlLeftHand);
  // A scale of -1 on x flips a picture left to right for left-handed play.
  float mirror = settings->info.useControlLeftHand ? -1.0f : 1.0f;
  for (const Group& group : Groups()) {
    if (*group.picture) (*group.picture)->transform().SetLocalScale({mirror, 1, 1});
    SetColorForArray(*group.images, *group.text, false);
  }
  // Runs after all four groups have been dimmed, so the previously lit one goes out; a stored
  // scheme that matches no group leaves all of them dimmed.
  for (const Group& group : Groups()) {
    if (settings->info.typeControl == group.typeControl) SetColorForArray(*group.images, *group.text, true);
  }
}

void Settings::SetColorForArray(const std::vector<Ref<Image>>& images, const Ref<Text>& text, bool isActive) {
  // The alpha is 1 for the chosen group and 50/255, about 0.2, for the others. The colour is
  // replaced as a whole, so a tint set on an image or text gives way to white.
  Color color{1, 1, 1, isActive ? 1.0f : kDimmedAlpha};
  for (const Ref<Image>& image : images) {
    if (image) image->color = color;
  }
  if (text) text->color = color;
}

void Settings::RefreshQuality() {
  for (const QualityChoice& choice : QualityChoices()) {
    if (!*choice.toggle || !(*choice.toggle)->isOn()) continue;
    // A name without a level leaves the rendering quality alone but is still handed to
    // OthersManager below.
    if (std::optional<int> level = OthersManager::QualityLevelOf(choice.name)) Quality::Of(world()).SetLevel(*level);
    if (OthersManager* settings = OthersManager::instance.get()) settings->SetQualityLevel(choice.name);
    return;
  }
}

void Settings::ClickControlPadTap() { ChooseControl("PadTap"); }
void Settings::ClickControl2PadsNeedShoot() { ChooseControl("2PadsNeedShoot"); }
void Settings::ClickControl2PadsAutoShoot() { ChooseControl("2PadsAutoShoot"); }
void Settings::ClickControlPadShootAutoAim() { ChooseControl("PadShootAutoAim"); }

void Settings::ChooseControl(const char* typeControl) {
  if (OthersManager* settings = OthersManager::instance.get()) settings->SetTypeControl(typeControl);
  RefreshOptionsView();
  PlayButtonSound();
}

void Settings::ClickUseLeftHanded() {
  if (!toggle) return;
  // The toggle's own state is the new value, which is why the method stops early when there is no
  // toggle to read.
  if (OthersManager* settings = OthersManager::instance.get()) settings->UseControlLeftHand(toggle->isOn());
  RefreshOptionsView();
}

// Only clears the three toggles and plays the click; it applies and stores nothing. ChooseQuality
// relies on it for both effects.
void Settings::ClickToggleQuality() {
  for (const QualityChoice& choice : QualityChoices()) {
    if (*choice.toggle) (*choice.toggle)->SetIsOnWithoutNotify(false);
  }
  PlayButtonSound();
}

void Settings::RefreshToggle() { RefreshQuality(); }

void Settings::ClickQualityLow() { ChooseQuality(toggleLow); }
void Settings::ClickQualityMedium() { ChooseQuality(toggleMedium); }
void Settings::ClickQualityHigh() { ChooseQuality(toggleHigh); }

// A click on a toggle flips it; whichever way it went, the one clicked is the choice.
void Settings::ChooseQuality(Ref<Toggle>& chosen) {
  ClickToggleQuality();
  // Switched on after the clearing, so it is the only one on when RefreshToggle looks for the
  // first; otherwise an earlier toggle in the order could win over the one clicked.
  if (chosen) chosen->SetIsOnWithoutNotify(true);
  RefreshToggle();
}

void Settings::ClickClose() {
  world().scenes().UnloadSceneAsync(kSceneName);
  // A world without a MainMenu, as when the screen lies over a battle, has nothing to tell, and
  // only the scene is unloaded.
  if (MainMenu* menu = world().FindFirst<MainMenu>()) menu->ClickCloseSettings();
  PlayButtonSound();
}

void Settings::PlayButtonSound() {
  if (SoundManager::instance) SoundManager::instance->PlayButton();
}

}  // namespace grombolt

/*
 * Drives the battle's screen: which panel is up, the health bars and weapon icons, and the steps
 * that end the battle or leave it. Start hides what is not in play, measures the health bars and
 * publishes static callbacks, through which other code can refresh the menu without holding it.
 * Win and GameOver stop the player's tank, and each gives way if the other came first. Progress,
 * sound, ads and analytics come from shared instances that may be absent, so each is tested before
 * use.
 */
#include "game/campaign/MenuInGame.h"

#include <algorithm>
#include <cmath>

#include "game/battle/ControlLayout.h"
#include "game/battle/GameManager.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/SaveLoad.h"
#include "game/coop/ResurrectionCoop.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvalleUtils.h"
#include "game/services/UIAnalyticEvents.h"
#include "platform/scenes.h"
#include "platform/schema.h"

namespace grombolt {
namespace {

constexpr const char* kSettingsScene = "Settings";
constexpr const char* kMenuInGameScene = "MenuInGame";
constexpr const char* kCoopTutorialScene = "TutorialCoop";

void ReportWin(const std::string& levelID) {
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnLevelWin(levelID);
}

}  // namespace

// These callbacks are shared by all menus, and the menu that started last owns them. hooksOwner_
// records which one that is, so that an older menu does not clear its successor's callbacks.
std::function<void()> MenuInGame::RefreshBulletIcon;
std::function<void(HeroTank::TypeBullets)> MenuInGame::RefreshBulletIcon2P;
std::function<void()> MenuInGame::RefreshGameOverType;
const MenuInGame* MenuInGame::hooksOwner_ = nullptr;

void MenuInGame::Describe(ComponentKind& kind) {
  kind.Field("panelTop", &MenuInGame::panelTop)
      .Field("panelPlay", &MenuInGame::panelPlay)
      .Field("panelPause", &MenuInGame::panelPause)
      .Field("panelGameOver", &MenuInGame::panelGameOver)
      .Field("panelWin", &MenuInGame::panelWin)
      .Field("panelWinCoop", &MenuInGame::panelWinCoop)
      .Field("panelOpenNewWorld", &MenuInGame::panelOpenNewWorld)
      .Field("panelEndTutorial", &MenuInGame::panelEndTutorial)
      .Field("panelCoop", &MenuInGame::panelCoop)
      .Field("panelGameOverCoop", &MenuInGame::panelGameOverCoop)
      .Field("panelGameOverEmptyX2", &MenuInGame::panelGameOverEmptyX2)
      .Field("panelGameOverReadyX2", &MenuInGame::panelGameOverReadyX2)
      .Field("panelX2Plashka", &MenuInGame::panelX2Plashka)
      .Field("panelTutorial", &MenuInGame::panelTutorial)
      .Field("panelTutorialCoop", &MenuInGame::panelTutorialCoop)
      .Field("textCountDH", &MenuInGame::textCountDH)
      .Field("iconBulletOne", &MenuInGame::iconBulletOne)
      .Field("iconBulletTriple", &MenuInGame::iconBulletTriple)
      .Field("iconBulletCurve", &MenuInGame::iconBulletCurve)
      .Field("iconBulletPower", &MenuInGame::iconBulletPower)
      .Field("iconBulletMachineGun", &MenuInGame::iconBulletMachineGun)
      .Field("iconBulletFireBall", &MenuInGame::iconBulletFireBall)
      .Field("iconBulletFrisbee", &MenuInGame::iconBulletFrisbee)
      .Field("iconBulletOne2P", &MenuInGame::iconBulletOne2P)
      .Field("iconBulletTriple2P", &MenuInGame::iconBulletTriple2P)
      .Field("iconBulletCurve2P", &MenuInGame::iconBulletCurve2P)
      .Field("iconBulletPower2P", &MenuInGame::iconBulletPower2P)
      .Field("iconBulletMachineGun2P", &MenuInGame::iconBulletMachineGun2P)
      .Field("iconBulletFireBall2P", &MenuInGame::iconBulletFireBall2P)
      .Field("iconBulletFrisbee2P", &MenuInGame::iconBulletFrisbee2P)
      .Field("countEnemies", &MenuInGame::countEnemies)
      .Field("healthRectTransform", &MenuInGame::healthRectTransform)
      .Field("healthRectTransform2P", &MenuInGame::healthRectTransform2P)
      .Field("buttonNext", &MenuInGame::buttonNext)
      .Field("buttonNextEnableState", &MenuInGame::buttonNextEnableState)
      .Field("buttonNextDisableState", &MenuInGame::buttonNextDisableState)
      .Field("star1", &MenuInGame::star1)
      .Field("star2", &MenuInGame::star2)
      .Field("star3", &MenuInGame::star3)
      .Field("previewImages", &MenuInGame::previewImages)
      .Method("ClickPause", &MenuInGame::ClickPause)
      .Method("ClickPlay", &MenuInGame::ClickPlay)
      .Method("ClickMenu", &MenuInGame::ClickMenu)
      .Method("ClickReplay", &MenuInGame::ClickReplay)
      .Method("ClickNext", &MenuInGame::ClickNext)
      .Method("ClickGoNewWorld", &MenuInGame::ClickGoNewWorld)
      .Method("ClickCloseNewWorld", &MenuInGame::ClickCloseNewWorld)
      .Method("ClickSettings", &MenuInGame::ClickSettings)
      .Method("ClickX2", &MenuInGame::ClickX2)
      .Method("ShowRewardedVideoX2", &MenuInGame::ShowRewardedVideoX2)
      .Method("RefreshHeroAim", &MenuInGame::RefreshHeroAim);
}

int MenuInGame::CountStars(int health, int fullHealth) {
  // Guards the division below; a tank without a full-health value earns nothing.
  if (fullHealth <= 0) return 0;
  float share = static_cast<float>(health) / static_cast<float>(fullHealth) * kMostStars;
  // Rounding up gives any surviving tank at least one star: 33 of 100 health is 0.99 and earns 1,
  // 34 is 1.02 and earns 2, 67 is 2.01 and earns 3. The clamp covers health below zero or above
  // full.
  return std::clamp(static_cast<int>(std::ceil(share)), 0, kMostStars);
}

// ---- start ------------------------------------------------------------------------------------

void MenuInGame::Start() {
  hooksOwner_ = this;
  // The callbacks are static and can be called when this menu is gone, so each one captures a Ref
  // and tests it before use.
  Ref<MenuInGame> self(this);
  RefreshGameOverType = [self] {
    if (self) self->RefreshGameOverPanelType();
  };
  ShowPlay(true);
  // Panels are hidden whatever state the scene left them in; the branches below then show the ones
  // this battle needs.
  for (const Ref<Object>* panel :
       {&panelPause, &panelGameOver, &panelCoop, &panelWin, &panelWinCoop, &panelTutorial, &panelTutorialCoop}) {
    Show(*panel, false);
  }
  // Must run before the first health refresh moves the bar. MoveHealthBar computes from these
  // start positions, and a bar measured later would be offset for the whole battle.
  RecordHealthGeometry(healthRectTransform, healthStartWidth, healthStartPos, healthMaskStartPos);
  RefreshIconBullet();
  if (!isCoop) {
    Show(panelCoop, false);
    // The tutorial panel takes the place of the top bar until the player has won once.
    if (IsTutorial()) {
      Show(panelTop, false);
      Show(panelTutorial, true);
    }
  } else if (IsCoopTrained()) {
    // Only a trained player gets the partner's panel and bar from Start; otherwise the co-op
    // tutorial panel comes up in their place.
    StartCoop();
  } else {
    Show(panelTop, false);
    Show(panelTutorialCoop, true);
  }
  if (SoundManager::instance) SoundManager::instance->PlayGameBackgroundMusic();
  Show(panelX2Plashka, LevelProgressManager::isDoubleHealth);
  ShowBattleAsItStands();
}

void MenuInGame::StartCoop() {
  Show(panelCoop, true);
  // The partner's bar is measured here and not in Start, so its health refresh depends on this
  // call having run.
  RecordHealthGeometry(healthRectTransform2P, healthStartWidth2P, healthStartPos2P, healthMaskStartPos2P);
  Ref<MenuInGame> self(this);
  RefreshBulletIcon2P = [self](HeroTank::TypeBullets typeBullet) {
    if (self) self->RefreshIconBullet2P(typeBullet);
  };
  RebuildEnemyRegistry();
}

void MenuInGame::RebuildEnemyRegistry() {
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  // Emptied first, so that a tank which has already registered is not counted twice.
  manager->enemies.clear();
  for (Object* enemy : world().FindAllWithTag("Enemy")) {
    // A tagged object without a tank component is passed over.
    if (auto* tank = enemy->GetComponent<BaseTank>()) manager->IncreaseEnemyTanks(tank);
  }
}

// A battle loaded before this menu registered its enemies while there was nobody to tell.
void MenuInGame::ShowBattleAsItStands() {
  if (const GameManager* manager = GameManager::instance.get()) {
    RefreshCountEnemies(static_cast<int>(manager->enemies.size()));
  }
}

void MenuInGame::Frame() {
  // Catches a tank that appears, is replaced or goes away after Start. RefreshIconBullet stores
  // the new one in iconHero_, so the work is done once per change and not every frame.
  if (!(iconHero_ == GameManager::hero)) RefreshIconBullet();
}

// The next battle's menu may have started already and set the hooks to itself.
void MenuInGame::Destroyed() {
  if (hooksOwner_ != this) return;
  hooksOwner_ = nullptr;
  RefreshGameOverType = nullptr;
  RefreshBulletIcon = nullptr;
  RefreshBulletIcon2P = nullptr;
}

void MenuInGame::ApplicationPaused(bool paused) {
  (void)paused;
  // Runs on both the pause and the return. The first call hides the play panel, so the second
  // finds nothing to do. A tutorial is left running, and so is a battle that already shows another
  // panel.
  if (IsShowing(panelPlay) && !IsTutorial()) ClickPause();
}

// ---- panels -----------------------------------------------------------------------------------

void MenuInGame::Show(const Ref<Object>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

bool MenuInGame::IsShowing(const Ref<Object>& panel) { return panel && panel->activeSelf(); }

void MenuInGame::ShowPlay(bool shown) {
  Show(panelPlay, shown);
  // The on-screen controls follow the play panel, so they are off behind the pause and end panels.
  if (ControlLayout* controls = world().FindFirst<ControlLayout>(true)) controls->object().SetActive(shown);
}

void MenuInGame::HideEndPanels() {
  ShowPlay(false);
  // The new-world and end-of-tutorial panels are not in this list; Win shows them after this call.
  for (const Ref<Object>* panel : {&panelPause, &panelGameOver, &panelWin, &panelWinCoop}) Show(*panel, false);
}

// Whichever end of the battle came first keeps the screen: the new-world announcement and the end
// of a tutorial are wins too.
bool MenuInGame::BattleEnded() const {
  return IsShowing(panelWin) || IsShowing(panelWinCoop) || IsShowing(panelOpenNewWorld) || IsShowing(panelEndTutorial);
}

bool MenuInGame::IsTutorial() const { return !world().prefs().HasKey(kWasTrained); }

bool MenuInGame::IsCoopTrained() const { return world().prefs().HasKey(kCoopTrained); }

void MenuInGame::StoreTrained(const char* key) {
  // The value is of no interest, as the checks above ask only whether the key exists.
  world().prefs().SetInt(key, 0);
  world().prefs().Save();
}

// ---- top bar ----------------------------------------------------------------------------------

void MenuInGame::RefreshCountEnemies(int count) {
  if (countEnemies) countEnemies->text = std::to_string(count);
}

void MenuInGame::RecordHealthGeometry(const Ref<RectTransform>& bar, float& width, float& pos, float& maskPos) {
  // Without a bar the three outputs keep their values, and MoveHealthBar does nothing for it
  // either.
  if (!bar) return;
  width = bar->size().x;
  pos = bar->transform().localPosition().x;
  if (Transform* mask = bar->transform().parent()) maskPos = mask->localPosition().x;
}

// The bar moves right by the lost share of its width and its mask moves left by as much: the bar
// stays where it is on screen while the mask's window cuts it off from the right.
void MenuInGame::MoveHealthBar(const HealthBar& health, float percentage) {
  if (!health.bar) return;
  Transform& bar = health.bar->transform();
  // With a width of 200 and a start at 0, 75 percent moves the bar to 50 and its mask to -50. The
  // bar is the mask's child, so the two shifts cancel on screen and the right quarter falls
  // outside the mask.
  float barX = health.startPos + (100 - percentage) / 100 * health.startWidth;
  bar.SetLocalPosition({barX, bar.localPosition().y, 0});
  if (Transform* mask = bar.parent()) {
    mask->SetLocalPosition({health.maskStartPos - (barX - health.startPos), mask->localPosition().y, 0});
  }
}

void MenuInGame::RefreshHealthBar(float percentage) {
  MoveHealthBar({healthRectTransform.get(), healthStartWidth, healthStartPos, healthMaskStartPos}, percentage);
}

void MenuInGame::RefreshHealthBar2P(float percentage) {
  MoveHealthBar({healthRectTransform2P.get(), healthStartWidth2P, healthStartPos2P, healthMaskStartPos2P}, percentage);
}

// In the order of the weapon types.
std::vector<const Ref<Object>*> MenuInGame::WeaponIcons() const {
  return {&iconBulletOne,   &iconBulletTriple,     &iconBulletCurve,  &iconBulletFireBall,
          &iconBulletPower, &iconBulletMachineGun, &iconBulletFrisbee};
}

std::vector<const Ref<Object>*> MenuInGame::WeaponIcons2P() const {
  return {&iconBulletOne2P,   &iconBulletTriple2P,     &iconBulletCurve2P,  &iconBulletFireBall2P,
          &iconBulletPower2P, &iconBulletMachineGun2P, &iconBulletFrisbee2P};
}

// The weapon type is used directly as a position in `icons`, so both icon lists must keep the
// order of the enum. One icon is switched on and the others off.
void MenuInGame::ShowWeaponIcon(const std::vector<const Ref<Object>*>& icons, HeroTank::TypeBullets typeBullet) {
  auto shown = static_cast<std::size_t>(typeBullet);
  // A type outside the table is the plain shot.
  if (shown >= icons.size()) shown = 0;
  for (std::size_t i = 0; i < icons.size(); ++i) Show(*icons[i], i == shown);
}

void MenuInGame::RefreshIconBullet() {
  Ref<MenuInGame> self(this);
  RefreshBulletIcon = [self] {
    if (self) self->RefreshIconBullet();
  };
  // Remembered even when there is no tank, so that Frame does not repeat the refresh until one
  // appears.
  iconHero_ = GameManager::hero;
  if (const HeroTank* hero = GameManager::hero.get()) {
    ShowWeaponIcon(WeaponIcons(), hero->typeBullet);
  } else {
    // With no tank there is no weapon to show, so every icon goes off.
    for (const Ref<Object>* icon : WeaponIcons()) Show(*icon, false);
  }
}

void MenuInGame::RefreshIconBullet2P(HeroTank::TypeBullets typeBullet) { ShowWeaponIcon(WeaponIcons2P(), typeBullet); }

void MenuInGame::RefreshHeroAim() {
  HeroTank* hero = world().FindFirst<HeroTank>();
  if (!hero) return;
  // Arcing weapons aim with the second marker, the others with the first. The marker not chosen is
  // left in its present state.
  const Ref<Object>& marker = hero->isArcing() ? hero->transformAim2 : hero->transformAim1;
  Show(marker, true);
}

// ---- pause ------------------------------------------------------------------------------------

void MenuInGame::ClickPause() {
  AnalyticsManager::ReportButton("ingame_pause");
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnIngameAction(AnalyticsManager::CampaignLevelId(), "pause");
  ShowPlay(false);
  Show(panelPause, true);
  for (const Ref<Object>* panel : {&panelGameOver, &panelWin, &panelWinCoop}) Show(*panel, false);
  // A co-op battle goes on behind the pause panel: the partner is still playing.
  if (!isCoop) SetTimeScale(0);
  PlayButtonSound();
  ShowBanner();
}

void MenuInGame::ClickPlay() {
  AnalyticsManager::ReportButton("ingame_play");
  ShowPlay(true);
  for (const Ref<Object>* panel : {&panelPause, &panelGameOver, &panelWin, &panelWinCoop}) Show(*panel, false);
  // Undoes the zero scale of a single-player pause; in co-op the pause left the scale alone, so
  // this changes nothing there.
  SetTimeScale(1);
  PlayButtonSound();
  HideBanner();
}

void MenuInGame::ClickSettings() {
  AnalyticsManager::ReportButton("ingame_setting");
  // Loaded on top of the battle, which stays in memory, so the player can come back to it. The
  // time scale is not touched, so a paused battle stays paused.
  world().scenes().LoadScene(kSettingsScene, LoadSceneMode::Additive);
  Show(panelPause, false);
  PlayButtonSound();
  Log::Info("ClickSettings");
}

// ---- leaving the battle -----------------------------------------------------------------------

void MenuInGame::ClickMenu() {
  AnalyticsManager::ReportButton("ingame_menu");
  StopEffects();
  if (isCoop) {
    // Chosen before the main menu loads, so that the value is in place when that scene starts.
    MainMenu::currentPanel = MainMenu::Panels::Coop;
    LoadingScreenManager::LoadScene(world(), "MainMenu", Color::black());
  } else if (MainMenu::currentPanel == MainMenu::Panels::SecondTutorial) {
    // The single-player tutorial was the way into co-op: its own tutorial comes next.
    isCoop = true;
    LoadingScreenManager::LoadScenes(world(), kCoopTutorialScene, kMenuInGameScene, Color::black());
  } else {
    LoadingScreenManager::LoadScene(world(), "SelectWorld", Color::black());
  }
  // The boost belongs to the battle being left and must not carry over to the next one.
  LevelProgressManager::isDoubleHealth = false;
  // A single-player pause leaves the scale at 0, and the next scene would otherwise start frozen.
  SetTimeScale(1);
  PlayButtonSound();
  StartMenuMusic();
  HideBanner();
}

// Unlike ClickMenu and ClickNext, this leaves isDoubleHealth alone. ClickX2 sets the flag just
// before calling here, and clearing it would throw away the boost that was spent.
void MenuInGame::ClickReplay() {
  AnalyticsManager::ReportButton("ingame_replay");
  SetTimeScale(1);
  StopEffects();
  if (isCoop) {
    // A co-op battle is not reloaded directly; the players go back through the joining panel.
    MainMenu::currentPanel = MainMenu::Panels::Joining;
    LoadingScreenManager::LoadScene(world(), "MainMenu", Color::black());
    StartMenuMusic();
  } else {
    ReplaySinglePlayer();
  }
  PlayButtonSound();
  HideBanner();
}

// The campaign's level is played again from the campaign; an arena outside it (the sandbox, the
// proving ground) is loaded again as it is, since the campaign would start its level instead.
void MenuInGame::ReplaySinglePlayer() {
  if (IsCampaignBattle()) {
    if (LevelProgressManager* progress = LevelProgressManager::instance.get()) {
      // Goes by the current indexes, which IsCampaignBattle has matched to the loaded scene's
      // name.
      progress->PlayCurrentLevel();
      return;
    }
  }
  std::string battle = BattleSceneName();
  // Without a game manager the name is empty, and no load is started.
  if (!battle.empty()) LoadingScreenManager::LoadScenes(world(), battle, kMenuInGameScene, Color::black());
}

std::string MenuInGame::BattleSceneName() {
  const GameManager* manager = GameManager::instance.get();
  return manager ? manager->object().scene()->name() : std::string();
}

// False for a scene of the game other than the campaign's current level: a practice arena such as
// the sandbox. A battle made outside the game's scenes (a test's) counts as the current level.
bool MenuInGame::IsCampaignBattle() const {
  const LevelProgressManager* progress = LevelProgressManager::instance.get();
  std::string battle = BattleSceneName();
  // A negative build index means the scene is not one of the game's own.
  if (!progress || battle.empty() || world().project().BuildIndex(battle) < 0) return true;
  return battle == progress->GetWorldName(progress->currentWorldIndex) +
                       LevelProgressManager::GetLevelName(progress->currentLevelIndex);
}

void MenuInGame::ClickNext() {
  AnalyticsManager::ReportButton("ingame_next");
  StopEffects();
  LevelProgressManager::isDoubleHealth = false;
  SetTimeScale(1);
  if (LevelProgressManager* progress = LevelProgressManager::instance.get()) {
    // Has to come before PlayCurrentLevel, which builds the scene name from the indexes this call
    // moves forward.
    progress->GoNextLevel();
    progress->PlayCurrentLevel();
  }
  PlayButtonSound();
  AdsManager* ads = AdsManager::instance.get();
  // Everything below concerns ads only, so a step that must also run without an ad controller
  // belongs above this line.
  if (!ads) return;
  ads->HideBanner();
  ads->BlockAds(0);
  // Interstitials wait until the player has been through the tutorial of the mode being played.
  if (isCoop ? IsCoopTrained() : !IsTutorial()) ads->ShowInterstitialAds("ingame", "next");
}

void MenuInGame::ClickGoNewWorld() {
  AnalyticsManager::ReportButton("ingame_newWorld");
  StopEffects();
  LevelProgressManager::isDoubleHealth = false;
  if (LevelProgressManager* progress = LevelProgressManager::instance.get()) {
    // The index was noted by ShowNewWorld when the win opened the world. It is set before
    // ClickMenu starts loading the next scene.
    progress->currentWorldIndex = lastIndexOpenWorld;
  }
  ClickMenu();
  PlayButtonSound();
  HideBanner();
}

void MenuInGame::ClickCloseNewWorld() {
  AnalyticsManager::ReportButton("ingame_closenewWorld");
  // Brings back the win panel that ShowNewWorld had hidden, with its stars and next button already
  // set.
  Show(panelWin, true);
  Show(panelOpenNewWorld, false);
  SetTimeScale(1);
  PlayButtonSound();
}

// ---- the end of the battle --------------------------------------------------------------------

void MenuInGame::StopHero() {
  // The boost lasts for one battle. A replay after a defeat gets it only if ClickX2 sets it again.
  LevelProgressManager::isDoubleHealth = false;
  if (HeroTank* hero = GameManager::hero.get()) hero->Disabled();
}

void MenuInGame::Win() {
  // A defeat already on screen stands, even if the last enemy falls afterwards.
  if (IsShowing(panelGameOver)) return;
  ShowBanner();
  StopHero();
  HideEndPanels();
  if (isCoop) DestroyResurrectionCircles();
  // Training is tested before the branches below store it. The first co-op win therefore ends the
  // tutorial and is not counted, and from the second win on IncreaseWins runs.
  if (isCoop && IsCoopTrained()) {
    ReportWin("coop");
    Show(panelWinCoop, true);
    SaveLoad::IncreaseWins();
  } else if (isCoop) {
    Show(panelEndTutorial, true);
    StoreTrained(kCoopTrained);
  } else if (IsTutorial()) {
    Show(panelEndTutorial, true);
    // The first single-player win only marks the player as trained; it shows no stars and stores
    // no level progress.
    StoreTrained(kWasTrained);
  } else {
    ShowCampaignWin();
  }
  if (SoundManager* sound = SoundManager::instance.get()) {
    sound->StopBackgroundMusic();
    sound->PlayWin();
  }
}

// On each client its own copies: a fallen tank is not brought back once the battle is won.
void MenuInGame::DestroyResurrectionCircles() const {
  for (ResurrectionCoop* circle : world().FindAll<ResurrectionCoop>(true)) world().Destroy(circle->object());
}

void MenuInGame::ShowCampaignWin() {
  ReportWin(AnalyticsManager::CampaignLevelId());
  Show(panelWin, true);
  LevelProgressManager* progress = LevelProgressManager::instance.get();
  // Stars depend on the health left, so without a tank none are shown or stored, and the level
  // does not count as completed.
  if (const HeroTank* hero = GameManager::hero.get()) {
    int countStars = CountStars(hero->countHealth, hero->maxCountHealth());
    ShowStars(countStars);
    // A practice arena's stars are shown, not stored: they would count for the campaign's level.
    if (progress && IsCampaignBattle()) {
      // Must come before TryOpenWorld, which sums the stored stars. With 19 stars before the
      // battle and one gained here, the total of 20 opens Lava at once.
      progress->CompleteCurrentLevel(countStars);
      int opened = progress->TryOpenWorld();
      if (opened != -1) ShowNewWorld(opened);
    }
  }
  // Comes last because after a world's tenth level the answer depends on whether TryOpenWorld has
  // just opened the next one.
  RefreshNextButton();
}

void MenuInGame::ShowStars(int countStars) {
  const Ref<Object>* stars[] = {&star1, &star2, &star3};
  // Two stars switch on star1 and star2 and switch off star3.
  for (int i = 0; i < kMostStars; ++i) Show(*stars[i], countStars >= i + 1);
}

void MenuInGame::ShowNewWorld(int index) {
  Show(panelWin, false);
  Show(panelOpenNewWorld, true);
  auto picture = static_cast<std::size_t>(index);
  // A world without a picture still gets its announcement, just without an image.
  if (picture < previewImages.size() && previewImages[picture]) previewImages[picture]->object().SetActive(true);
  lastIndexOpenWorld = index;
}

void MenuInGame::RefreshNextButton() {
  Show(buttonNextEnableState, false);
  Show(buttonNextDisableState, false);
  LevelProgressManager* progress = LevelProgressManager::instance.get();
  // Without campaign progress nothing can rule out a next level, so the button stays usable.
  if (!progress || progress->IsNextLevelExist()) {
    Show(buttonNextEnableState, true);
  } else {
    // Needed besides the disabled look, which by itself would not stop a press.
    if (buttonNext) buttonNext->interactable = false;
    Show(buttonNextDisableState, true);
  }
}

void MenuInGame::GameOver() {
  // Covers all four winning screens, so a tank lost after the victory does not replace them with a
  // defeat.
  if (BattleEnded()) return;
  ShowBanner();
  StopHero();
  HideEndPanels();
  Show(panelGameOver, true);
  // Picks the variant after the panel itself is up; the same method runs again through
  // RefreshGameOverType while the panel is open.
  RefreshGameOverPanelType();
  if (SoundManager* sound = SoundManager::instance.get()) {
    sound->StopBackgroundMusic();
    sound->PlayGameOver();
  }
}

void MenuInGame::RefreshGameOverPanelType() {
  // Both variants go off first because the boost count can change between calls. Going from 0 to 1
  // must hide the empty variant as well as show the ready one.
  Show(panelGameOverReadyX2, false);
  Show(panelGameOverEmptyX2, false);
  if (isCoop) {
    // Co-op has its own panel and returns here, so the double-health offer is not made in that
    // mode.
    Show(panelGameOverCoop, true);
    return;
  }
  int countDH = SaveLoad::savesCollection.CountDH;
  if (countDH <= 0) {
    Show(panelGameOverEmptyX2, true);
    return;
  }
  for (const Ref<Text>& text : textCountDH) {
    // The list may contain empty entries, and the same number is written to each label present.
    if (text) text->text = std::to_string(countDH);
  }
  Show(panelGameOverReadyX2, true);
}

void MenuInGame::ClickX2() {
  AnalyticsManager::ReportButton("ingame_x2");
  // The offer shows only while a boost is owned; a press that comes anyway spends nothing.
  if (SaveLoad::savesCollection.CountDH <= 0) return;
  // The boost is spent and the flag set before the replay, so the flag is already up when the new
  // battle starts loading.
  SaveLoad::DecreaseDH(1);
  LevelProgressManager::isDoubleHealth = true;
  ClickReplay();
}

// The boost is granted only when the ad network confirms the reward; the resources save then
// refreshes the game-over panel. Without an ad controller no video is ever available.
void MenuInGame::ShowRewardedVideoX2() {
  AnalyticsManager::ReportButton("ingame_videox2");
  UIAnalyticEvents::whereIt = "GameOverPanel";
  if (AdsManager* ads = AdsManager::instance.get()) {
    // The callback captures nothing from this menu, so the reward is still granted if the menu is
    // gone by the time the video ends.
    ads->ShowRewardVideo("ingame", "rewardVideox2", [] {
      SaveLoad::IncreaseDH(1);
      UIAnalyticEvents::CompleteRewarded("HP");
    });
  } else {
    OrvalleUtils::showToastOnUiThread("No ad available!");
  }
  // Runs as soon as the video has been requested, whether or not one was available, and only if
  // the main menu has set the hook.
  if (MainMenu::refreshCounts) MainMenu::refreshCounts();
}

// ---- shared steps -----------------------------------------------------------------------------

void MenuInGame::ShowBanner() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowBanner();
}

void MenuInGame::HideBanner() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->HideBanner();
}

void MenuInGame::SetTimeScale(float scale) { world().time().SetTimeScale(scale); }

void MenuInGame::PlayButtonSound() {
  if (SoundManager::instance) SoundManager::instance->PlayButton();
}

void MenuInGame::StopEffects() {
  // The effects source is a separate object that may be missing even when the sound manager
  // exists, so both are tested.
  if (SoundManager::instance && SoundManager::instance->soundSource) SoundManager::instance->soundSource->Stop();
}

void MenuInGame::StartMenuMusic() {
  if (SoundManager::instance) SoundManager::instance->PlayMenusBackgroundMusic();
}

}  // namespace grombolt

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/battle/BattleMenu.h"
#include "game/battle/HeroTank.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

// The overlay on top of every battle: the top bar, the pause panel and the screens that end a
// battle. It lives in the scene "MenuInGame", loaded beside each battle; it may start a frame
// before or after the battle it belongs to, so it reads the battle when it needs it.
class MenuInGame : public Component, public BattleMenu {
 public:
  // Stored settings that exist once the tutorials were won; their value (0) does not matter.
  static constexpr const char* kWasTrained = "WasTrained";
  static constexpr const char* kCoopTrained = "CoopTrained";
  static constexpr int kMostStars = 3;

  // This menu's RefreshIconBullet, for whoever changes the player's weapon.
  static std::function<void()> RefreshBulletIcon;
  // This menu's RefreshIconBullet2P in co-op, for the partner's tank.
  static std::function<void(HeroTank::TypeBullets)> RefreshBulletIcon2P;
  // This menu's RefreshGameOverPanelType while it lives: every resources save runs it.
  static std::function<void()> RefreshGameOverType;

  // ⌈health ÷ full health × 3⌉ in single precision, never more than three: a tank healed above
  // its full health still earns three.
  static int CountStars(int health, int fullHealth);

  static void Describe(ComponentKind& kind);

  Ref<Object> panelTop;
  Ref<Object> panelPlay;
  Ref<Object> panelPause;
  Ref<Object> panelGameOver;
  Ref<Object> panelWin;
  Ref<Object> panelWinCoop;
  Ref<Object> panelOpenNewWorld;
  Ref<Object> panelEndTutorial;
  Ref<Object> panelCoop;
  Ref<Object> panelGameOverCoop;
  Ref<Object> panelGameOverEmptyX2;
  Ref<Object> panelGameOverReadyX2;
  Ref<Object> panelX2Plashka;
  Ref<Object> panelTutorial;
  Ref<Object> panelTutorialCoop;
  std::vector<Ref<Text>> textCountDH;
  Ref<Object> iconBulletOne;
  Ref<Object> iconBulletTriple;
  Ref<Object> iconBulletCurve;
  Ref<Object> iconBulletPower;
  Ref<Object> iconBulletMachineGun;
  Ref<Object> iconBulletFireBall;
  Ref<Object> iconBulletFrisbee;
  Ref<Object> iconBulletOne2P;
  Ref<Object> iconBulletTriple2P;
  Ref<Object> iconBulletCurve2P;
  Ref<Object> iconBulletPower2P;
  Ref<Object> iconBulletMachineGun2P;
  Ref<Object> iconBulletFireBall2P;
  Ref<Object> iconBulletFrisbee2P;
  Ref<Text> countEnemies;
  Ref<RectTransform> healthRectTransform;
  Ref<RectTransform> healthRectTransform2P;
  Ref<Button> buttonNext;
  Ref<Object> buttonNextEnableState;
  Ref<Object> buttonNextDisableState;
  Ref<Object> star1;
  Ref<Object> star2;
  Ref<Object> star3;
  std::vector<Ref<Image>> previewImages;

  float healthStartWidth = 0;
  float healthStartPos = 0;
  float healthMaskStartPos = 0;
  float healthStartWidth2P = 0;
  float healthStartPos2P = 0;
  float healthMaskStartPos2P = 0;
  int lastIndexOpenWorld = -1;

  void Start() override;
  void Frame() override;
  void Destroyed() override;
  void ApplicationPaused(bool paused) override;

  void Win() override;
  void GameOver() override;
  void RefreshCountEnemies(int count) override;
  void RefreshHealthBar(float percentage) override;
  void RefreshHealthBar2P(float percentage) override;
  void RefreshIconBullet();
  void RefreshIconBullet2P(HeroTank::TypeBullets typeBullet);
  void RefreshGameOverPanelType();
  void RefreshHeroAim();

  void ClickPause();
  void ClickPlay();
  void ClickSettings();
  void ClickMenu();
  void ClickReplay();
  void ClickNext();
  void ClickGoNewWorld();
  void ClickCloseNewWorld();
  void ClickX2();
  void ShowRewardedVideoX2();

 private:
  // One health bar: the bar, and where it and its mask stood when the menu started.
  struct HealthBar {
    RectTransform* bar;
    float startWidth;
    float startPos;
    float maskStartPos;
  };

  static void Show(const Ref<Object>& panel, bool shown);
  static bool IsShowing(const Ref<Object>& panel);
  static void RecordHealthGeometry(const Ref<RectTransform>& bar, float& width, float& pos, float& maskPos);
  static void MoveHealthBar(const HealthBar& health, float percentage);
  static void ShowWeaponIcon(const std::vector<const Ref<Object>*>& icons, HeroTank::TypeBullets typeBullet);

  std::vector<const Ref<Object>*> WeaponIcons() const;
  std::vector<const Ref<Object>*> WeaponIcons2P() const;
  // panelPlay and the battle's on-screen controls, which sit in the battle's own scene.
  void ShowPlay(bool shown);
  void HideEndPanels();
  bool BattleEnded() const;
  bool IsTutorial() const;
  bool IsCoopTrained() const;
  void StoreTrained(const char* key);
  void StartCoop();
  void RebuildEnemyRegistry();
  void ShowBattleAsItStands();
  void StopHero();
  void DestroyResurrectionCircles() const;
  void ShowCampaignWin();
  void ShowStars(int countStars);
  void ShowNewWorld(int index);
  void RefreshNextButton();
  void ReplaySinglePlayer();
  static std::string BattleSceneName();
  bool IsCampaignBattle() const;
  // The ad controller's banner, when there is one.
  static void ShowBanner();
  static void HideBanner();
  void SetTimeScale(float scale);
  void PlayButtonSound();
  void StopEffects();
  void StartMenuMusic();

  // The menu the static hooks were last set to.
  static const MenuInGame* hooksOwner_;

  // The player's tank whose weapon the icons show; a tank that arrives later is shown then.
  Ref<HeroTank> iconHero_;
};

}  // namespace grombolt

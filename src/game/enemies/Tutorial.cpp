/*
 * Walks a new player through driving, shooting and aimed shooting, one control at a time. Start
 * hides the two attack controls and puts a tap listener on each of the three; TapCallback then
 * hides the current hint and schedules GoShoot or GoAimShoot, which switch on the next control and
 * its hint. Desktop input joins the same path: DesktopUse picks a control and Press feeds it an
 * artificial pointer press.
 */
#include "game/enemies/Tutorial.h"

#include "game/battle/DesktopControls.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/battle/TapCallback.h"
#include "platform/schema.h"

namespace grombolt {

namespace {

// Enemies look for this tag along their lines of sight; without it the player's tank is not there.
constexpr const char* kSeenTag = "Hero";
// Worn by the player's tank from Start until the "AimShoot" tap puts kSeenTag back.
constexpr const char* kUnseenTag = "Untagged";

}  // namespace

void Tutorial::Describe(ComponentKind& kind) {
  kind.Field("JoystickButton", &Tutorial::JoystickButton)
      .Field("AttackButton", &Tutorial::AttackButton)
      .Field("AttackArea", &Tutorial::AttackArea)
      .Field("TutorialWalk", &Tutorial::TutorialWalk)
      .Field("TutorialShoot", &Tutorial::TutorialShoot)
      .Field("AnimationShoot", &Tutorial::AnimationShoot)
      .Field("TutorialAutoAimShoot", &Tutorial::TutorialAutoAimShoot)
      .Method("TapCallback", &Tutorial::TapCallback);
}

void Tutorial::Start() {
  Show(AttackButton, false);
  Show(AttackArea, false);
  // The names are what TapCallback compares against, so a change here has to be made there too.
  ListenForTap(JoystickButton, "Walk");
  ListenForTap(AttackArea, "Shoot");
  ListenForTap(AttackButton, "AimShoot");
  ListenOnDesktop();
  Show(TutorialWalk, true);
  if (HeroTank* hero = GameManager::hero.get()) {
    hero->NoTakingDamage();
    hero->object().SetTag(kUnseenTag);
  }
}

void Tutorial::ListenForTap(const Ref<Object>& control, const std::string& name) {
  if (!control) return;
  // The class needs its namespace spelled out, because inside Tutorial the plain name means the
  // member function.
  control->AddComponent<grombolt::TapCallback>().SetValues([this](const std::string& tapped) { TapCallback(tapped); }, name);
}

void Tutorial::ListenOnDesktop() {
  auto* desktop = world().FindFirst<DesktopControls>(true);
  if (!desktop) return;
  // The handler holds a Ref and tests it on each use instead of relying on a bare this.
  Ref<Tutorial> self(this);
  desktop->onUse = [self](DesktopControls::Use use) {
    if (self) self->DesktopUse(use == DesktopControls::Use::Fire);
  };
}

// The step on show is the one whose control is switched on: the shooting area first, then the
// aiming control. The touch layouts themselves stay hidden on a desktop, so it is the control's
// own switch that tells.
void Tutorial::DesktopUse(bool fired) {
  if (!fired) {
    Press(JoystickButton);
  } else if (AttackArea && AttackArea->activeSelf()) {
    // AttackArea stays on until GoAimShoot, so shots fired during that delay still go to it; shots
    // before GoShoot find neither control on and are ignored.
    Press(AttackArea);
  } else if (AttackButton && AttackButton->activeSelf()) {
    Press(AttackButton);
  }
}

void Tutorial::Press(const Ref<Object>& control) {
  if (!control) return;
  if (auto* tap = control->GetComponent<grombolt::TapCallback>()) tap->OnPointerDown(PointerEventData{});
}

void Tutorial::TapCallback(const std::string& name) {
  if (name == "Walk") {
    Show(TutorialWalk, false);
    // A drive at 0 s brings the shooting hint at 2 s; a shot at 5 s then brings the aiming hint at
    // 9 s.
    Schedule("GoShoot", kShootHintDelay, [this] { GoShoot(); });
  } else if (name == "Shoot") {
    Show(TutorialShoot, false);
    Show(AnimationShoot, false);
    Schedule("GoAimShoot", kAimHintDelay, [this] { GoAimShoot(); });
  } else if (name == "AimShoot") {
    if (HeroTank* hero = GameManager::hero.get()) hero->object().SetTag(kSeenTag);
    Show(TutorialAutoAimShoot, false);
  }
}

void Tutorial::GoShoot() {
  Show(AttackArea, true);
  Show(TutorialShoot, true);
  Show(AnimationShoot, true);
}

void Tutorial::GoAimShoot() {
  // DesktopUse tests the shooting area first, so it has to be off before a shot can count for the
  // aiming control.
  Show(AttackArea, false);
  Show(AttackButton, true);
  Show(TutorialAutoAimShoot, true);
}

void Tutorial::Show(const Ref<Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace grombolt

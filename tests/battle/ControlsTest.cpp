/*
 * Plays a battle on a headless world through queued touch, mouse, key and gamepad events, and
 * checks what reaches the hero tank: its move vector, velocity, turret angle and the bullets in
 * the world. Scenes are put together from JSON pieces, the platform is chosen before they are
 * read, and a first step runs before a test begins. From then on a test queues events, steps the
 * world so that they are handled, and reads the result. Expected angles share one convention: 0 is
 * up the screen, -90 is right and 90 is left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "engine/TemplateLibrary.h"
#include "game/battle/AimAttack.h"
#include "game/battle/AttackButton.h"
#include "game/battle/AttackJoystickAutoShoot.h"
#include "game/battle/HeroTank.h"
#include "game/battle/MoveJoystick.h"
#include "game/battle/TapCallback.h"
#include "game/campaign/OthersManager.h"
#include "game/projectiles/BaseBullet.h"
#include "media/input/Input.h"
#include "media/render/Camera.h"
#include "media/render/Screen.h"
#include "media/ui/EventSystem.h"
#include "media/ui/RectTransform.h"

namespace grombolt {
namespace {

// Names a table's cases after their `name`, so a failure says which row broke.
struct CaseName {
  // GoogleTest makes the returned string part of the test's name, so a row's name has to be unique
  // within its suite and hold only letters, digits and underscores.
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
    return row.param.name;
  }
};

// Shows a row by its name rather than as bytes.
template <class Case>
  requires requires(const Case& c) { std::string(c.name); }
// The constraint leaves out LayoutCase, which has no `name` and brings its own overload.
// GoogleTest finds both by argument-dependent lookup, so they have to stay in the namespace of the
// row types.
void PrintTo(const Case& row, std::ostream* out) {
  *out << row.name;
}

// std::to_string writes a float with six decimals and no exponent, so 2.5 becomes 2.500000.
// Anything finer than a millionth is lost.
std::string JsonOf(Vector3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// The player's tank built the way the tank templates are: a turret under a model turned so that
// the turret's Z points down, one muzzle firing along its local +X, the arcing marker on the turret.
std::string HeroJson(const std::string& weapon, Vector3 position) {
  // The object references are full paths from the root, so they hold only while the tank is a root
  // object named Hero. The spawner's half turn about Z carries the muzzle from x = 1.6 to x = -1.6
  // in the turret's frame, the same side as the marker at -5. The three independent bullets are
  // what DesktopFiringTest counts on.
  return R"({"name": "Hero", "tag": "Hero", "layer": "Hero", "position": )" + JsonOf(position) + R"(,
    "components": [
      {"kind": "Rigidbody", "useGravity": false, "freezePositionY": true,
       "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
      {"kind": "BoxCollider", "center": [0, 0.6, 0], "size": [2.4, 1.2, 2]},
      {"kind": "HeroTank", "isHero": true, "typeBullet": ")" + weapon + R"(", "countBulletsIndependent": 3,
       "tankTowerObject": {"object": "Hero/Model/Tower"}, "spawnerBulletTransform": {"object": "Hero/Model/Tower/Spawner"},
       "transformAim2": {"object": "Hero/Model/Tower/Aim2"}, "bulletPrefab": {"template": "Shots/Bullet"}}],
    "children": [{"name": "Model", "rotation": [90, 0, 0], "children": [{"name": "Tower", "children": [
      {"name": "Aim2", "position": [-5, 0, 0]},
      {"name": "Spawner", "rotation": [0, 0, 180], "children": [{"name": "Muzzle", "position": [1.6, 0, -0.6]}]}]}]}]})";
}

// The text opens with a comma, so that enemies and walls can be joined with + in any order and
// appended after the hero. The kinematic body keeps collisions from pushing the target off the
// position a test expects.
std::string EnemyJson(const std::string& name, Vector3 position) {
  return R"(, {"name": ")" + name + R"(", "tag": "Enemy", "layer": "Enemy", "position": )" + JsonOf(position) + R"(,
    "components": [{"kind": "Rigidbody", "useGravity": false, "isKinematic": true},
                   {"kind": "BoxCollider", "center": [0, 0.6, 0], "size": [2, 1.2, 2]},
                   {"kind": "TutorialTarget"}]})";
}

// A collider without a body stays where it is put. The Wall layer is one of the two in the aim
// panel's mask, which lets the wall hide an enemy.
std::string WallJson(Vector3 position, Vector3 size) {
  return R"(, {"name": "Wall", "tag": "Wall", "layer": "Wall", "position": )" + JsonOf(position) +
         R"(, "components": [{"kind": "BoxCollider", "size": )" + JsonOf(size) + "}]}";
}

// A stick 300 canvas units wide in the lower left of the screen: 200 px on the test's screen, so
// that its knob travels 100 px.
std::string StickJson(const std::string& kind) {
  // `kind` picks the joystick component under test while the geometry stays the same. The knob
  // lies over the middle of the stick, so it is no raycast target: a press there has to reach the
  // stick itself.
  return R"({"name": "Stick", "components": [
      {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [300, 300]},
      {"kind": "Image", "sprite": "Circle"}, {"kind": "EventTrigger"},
      {"kind": ")" + kind + R"(", "centerJoystick": {"object": "Canvas/Stick/Knob"}}],
    "children": [{"name": "Knob", "components": [{"kind": "RectTransform", "sizeDelta": [80, 80]},
                                                 {"kind": "Image", "sprite": "Circle", "raycastTarget": false}]}]})";
}

// The auto-aim panel over the whole screen with the attack button over its upper half.
constexpr const char* kAimPanel = R"({"name": "Panel", "components": [
    {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"kind": "Image", "color": [1, 1, 1, 0]}, {"kind": "EventTrigger"},
    {"kind": "AimAttack", "maskEnemyTanksLayer": ["Enemy", "Wall"]}],
  "children": [{"name": "Button", "components": [
    {"kind": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"kind": "Image", "color": [1, 1, 1, 0]}, {"kind": "EventTrigger"}, {"kind": "AttackButton"}]}]})";

// What Make needs to build a battle. Tests fill it with designated initializers, which must follow
// the order of the fields here, so moving a field means changing those calls too.
struct Layout {
  std::string controls;  // the canvas's children
  bool touch = true;
  std::string weapon = "OneBounce";
  Vector3 heroAt{};
  std::string others{};  // more objects, each after a comma
};

// A battle seen by the battle camera on the headless 1280×720 screen, where the canvas's scale is 2/3.
class ControlsTest : public ::testing::Test {
 protected:
  // The platform is set before the scene is read, so the controls find it in place however early
  // they look. The canvas comes last in the list, after the tank and the managers. The closing
  // step gives the scene a frame of its own before the first gesture.
  void Make(const Layout& layout) {
    Input::Of(*battle.world).SetTouchPlatform(layout.touch);
    battle.Read(std::string("[") + kBattleCamera +
                R"(, {"name": "Settings", "components": [{"kind": "OthersManager"}]},
                     {"name": "GameManager", "components": [{"kind": "GameManager"}]}, )" +
                HeroJson(layout.weapon, layout.heroAt) + layout.others +
                R"(, {"name": "Canvas", "components": [{"kind": "Canvas"}, {"kind": "RectTransform"}], "children": [)" +
                layout.controls + "]}]");
    battle.Step();
  }

  HeroTank& hero() const { return battle.Get<HeroTank>("Hero"); }
  // Counts the bullets now in the world, not the shots fired. A test that adds up shots over a
  // second or two therefore needs the earlier bullets to be still there.
  int Shots() const { return static_cast<int>(battle.world->FindAll<BaseBullet>().size()); }
  Vector2 ScreenOf(Vector3 world) const {
    Vector3 p = Camera::main(*battle.world)->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  Vector2 HeroOnScreen() const { return ScreenOf(hero().transform().position()); }
  // The turret angle that aims from the tank at a screen point.
  float AngleToward(Vector2 screen) const {
    // atan2 measures from the right, so taking off 90 makes up the zero: an offset of (0, 1) gives
    // 90 - 90 = 0, (1, 0) gives -90 and (-1, 0) gives 90. Straight down gives -180, and the lower
    // left runs on toward -270. The tests compare such angles without wrapping them.
    Vector2 s = HeroOnScreen();
    return std::atan2(screen.y - s.y, screen.x - s.x) * kRadToDeg - 90;
  }
  Vector2 CentreOf(const std::string& path) const { return battle.Get<RectTransform>(path).screenRect().center(); }
  // The knob is centred on the stick, so the centre of the stick's rectangle serves as the knob's
  // rest. It holds for scenes that have a Canvas/Stick.
  Vector2 Rest() const { return CentreOf("Canvas/Stick"); }
  // Reads the knob's world position as screen pixels, which is what lets it be compared with
  // Rest().
  Vector2 Knob() const {
    Vector3 p = battle.Find("Canvas/Stick/Knob").transform().position();
    return {p.x, p.y};
  }

  // A pointer event carries no key, so Key::A merely fills the field. Events queued without a step
  // between them arrive in the same frame, which the two-finger test depends on.
  void Queue(InputEvent::Type type, Vector2 at, int finger = 0) {
    Input::Of(*battle.world).Queue({type, Key::A, 0, finger, at});
  }
  void Press(Vector2 at) {
    Queue(InputEvent::Type::TouchDown, at);
    battle.Step();
  }
  void Move(Vector2 at) {
    Queue(InputEvent::Type::TouchMove, at);
    battle.Step();
  }
  void Release(Vector2 at) {
    Queue(InputEvent::Type::TouchUp, at);
    battle.Step();
  }
  void Tap(Vector2 at) {
    Press(at);
    Release(at);
  }
  // Spread over three frames, one for each event, so the stick sees the press, the deflection and
  // the release apart.
  void Drag(Vector2 from, Vector2 to) {
    Press(from);
    Move(to);
    Release(to);
  }
  // Unlike Tap, the button goes down and up within a single frame, so a control has to notice a
  // press that is already over when the frame ends.
  void Click(Vector2 at) {
    Queue(InputEvent::Type::MouseDown, at);
    Queue(InputEvent::Type::MouseUp, at);
    battle.Step();
  }

  BattleWorld battle;
};

// One drag and the knob offset it should give. The knob travels 100 px at most, so a drag of
// (-300, -300), about 424 px long, is scaled back to length 100 in the same direction: -70.7107 on
// each axis.
struct KnobCase {
  const char* name;
  Vector2 drag;  // from the knob's rest, in pixels
  Vector2 knob;  // where the knob ends up, from its rest
};

class KnobClampTest : public ControlsTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(KnobClampTest, TheKnobStaysWithinTheRimAndItsDeflectionDrivesTheTank) {
  Make({.controls = StickJson("MoveJoystick")});
  const KnobCase& c = GetParam();
  Press(Rest());
  Move(Rest() + c.drag);
  // The move has had its own step already; one more leaves time for the body's velocity to follow
  // the move vector.
  battle.Step();
  Vector2 knob = Knob() - Rest();
  EXPECT_NEAR(knob.x, c.knob.x, 0.01f);
  EXPECT_NEAR(knob.y, c.knob.y, 0.01f);
  // An axis (x right, y up) drives the tank along the world direction (-y, 0, x).
  Vector3 course{-c.knob.y / 100, 0, c.knob.x / 100};
  // The move vector is the deflection as a fraction of the 100 px travel, so halfway up, (0, 50),
  // gives (-0.5, 0, 0). The velocity is that times moveForce, which makes a half-pushed stick
  // drive at half speed.
  EXPECT_NEAR(Vector3::Distance(hero().moveVec, course), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(hero().rigBody->velocity(), course * hero().moveForce), 0, 1e-3f);

  Release(Rest() + c.drag);
  battle.Step();
  EXPECT_NEAR(Vector2::Distance(Knob(), Rest()), 0, 0.01f) << "the knob goes back to rest";
  // Compared exactly: a released tank has to stop, not coast.
  EXPECT_EQ(hero().rigBody->velocity(), Vector3::zero());
}

INSTANTIATE_TEST_SUITE_P(Drags, KnobClampTest,
                         ::testing::Values(KnobCase{"FarRightClampedToTheRimDrivesTowardPlusZ", {300, 0}, {100, 0}},
                                           KnobCase{"HalfwayUp", {0, 50}, {0, 50}},
                                           KnobCase{"FarDownLeft", {-300, -300}, {-70.7107f, -70.7107f}}),
                         CaseName());

TEST_F(ControlsTest, OnADesktopTheKeyboardDrivesAndTheStickTakesNoPointer) {
  Make({.controls = StickJson("MoveJoystick"), .touch = false});
  Queue(InputEvent::Type::MouseDown, Rest());
  // On a touch platform 90 px would be nearly a full deflection, so a stick that listened to the
  // mouse would show it clearly.
  Queue(InputEvent::Type::MouseMove, Rest() + Vector2{0, 90});
  battle.Step();
  EXPECT_NEAR(Vector2::Distance(Knob(), Rest()), 0, 0.01f);
  EXPECT_EQ(hero().moveVec, Vector3::zero());

  Input::Of(*battle.world).Queue({InputEvent::Type::KeyDown, Key::D, 0, 0, {}});
  battle.Step(2);
  EXPECT_NEAR(Vector3::Distance(hero().rigBody->velocity(), Vector3{0, 0, hero().moveForce}), 0, 1e-3f);
}

enum class Gesture { DragUp, Tap };

// Gestures played in order from a fresh battle, with the bullets and the turret angle expected
// after the last one.
struct TapCase {
  const char* name;
  const char* stick;
  std::vector<Gesture> gestures;
  int shots;
  float angleTower;
};

class TapOrDragTest : public ControlsTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapOrDragTest, ShotsAndAimFollowTheGestures) {
  Make({.controls = StickJson(GetParam().stick)});
  for (Gesture gesture : GetParam().gestures) {
    if (gesture == Gesture::DragUp) {
      // Twice the knob's travel, so the drag ends at full deflection.
      Drag(Rest(), Rest() + Vector2{0, 200});
    } else {
      Tap(Rest());
    }
  }
  // Read straight after the last gesture, so a shot has to leave within the frame that handles the
  // release.
  EXPECT_EQ(Shots(), GetParam().shots);
  EXPECT_NEAR(hero().angleTower, GetParam().angleTower, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Sticks, TapOrDragTest,
    ::testing::Values(TapCase{"ReleasingADragFiresNothing", "AttackJoystick", {Gesture::DragUp}, 0, 0},
                      TapCase{"ATapFiresTowardTheLastDrag", "AttackJoystick", {Gesture::DragUp, Gesture::Tap}, 1, 0},
                      TapCase{"ATapNeverDraggedFiresToTheRight", "AttackJoystick", {Gesture::Tap}, 1, -90},
                      TapCase{"NewStickFiresOnReleasingADrag", "AttackJoystickNew", {Gesture::DragUp}, 1, 0},
                      // Its knob jumps to the finger, so a tap at the rest fires from the rest: to the right.
                      TapCase{"NewStickTapFiresFromTheRest", "AttackJoystickNew", {Gesture::DragUp, Gesture::Tap}, 2, -90}),
    CaseName());

// Frames of 1/64 s add up exactly, so that a call due after 0.5 s falls on a frame rather than
// just after one.
class AutoShootTest : public ControlsTest {
 protected:
  static constexpr double kExactFrame = 1.0 / 64;

  void SetUp() override { Make({.controls = StickJson("AttackJoystickAutoShoot")}); }
  // Stops a hair short of the target, so that rounding in `t` cannot add a frame: 0.5 s is 32
  // frames and 1.5 s is 96. It steps the world directly, because the frame length has to be given.
  void StepExactly(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kExactFrame) battle.world->Step(kExactFrame);
  }
  float now() const { return battle.world->time().time(); }
};

TEST_F(AutoShootTest, HoldingTheStickFiresEveryHalfSecondOfGameTimeUntilReleased) {
  Press(Rest());
  // Taken after the press's own step, so the shot times count from the frame in which the press
  // was handled.
  const float pressed = now();
  std::vector<float> shotTimes;
  // Steps one frame at a time and notes a time for each bullet that has appeared since; two in one
  // frame would give two entries. A window of 1.6 s takes in the shots at 0.5, 1.0 and 1.5 s and
  // ends well before a fourth at 2.0 s.
  for (int shots = 0; now() - pressed < 1.6f;) {
    StepExactly(kExactFrame);
    for (; shots < Shots(); ++shots) shotTimes.push_back(now() - pressed);
  }
  ASSERT_EQ(shotTimes.size(), 3u);
  for (std::size_t i = 0; i < shotTimes.size(); ++i) EXPECT_NEAR(shotTimes[i], 0.5f * static_cast<float>(i + 1), 1e-4f);
  EXPECT_NEAR(hero().angleTower, -90, 0.01f) << "never dragged: to the right";

  Release(Rest());
  // Long enough for three more shots if the schedule had outlived the release.
  StepExactly(1.5);
  EXPECT_EQ(Shots(), 3) << "neither the release nor the cancelled schedule fires";

  // With the time scale at 0 a full second of frames passes but no game time, so a schedule kept
  // in real time would fire twice here.
  battle.world->time().SetTimeScale(0);
  Press(Rest());
  StepExactly(1);
  EXPECT_EQ(Shots(), 3) << "the schedule runs in game time";
}

TEST_F(AutoShootTest, ItFiresAlongItsDragAndTheNextHoldKeepsThatDirection) {
  Press(Rest());
  Move(Rest() + Vector2{0, 150});
  // The press was handled a frame before the move, so these 0.5 s reach past the first shot's due
  // time but stay short of the second's.
  StepExactly(0.5);
  EXPECT_EQ(Shots(), 1);
  EXPECT_NEAR(hero().angleTower, 0, 0.01f);
  Release(Rest() + Vector2{0, 150});

  // Turns the turret away by hand. Without this, an angle of 0 after the next hold would prove
  // nothing, since the turret would still be pointing up from the last one.
  hero().SetAngleTower({1, 0});
  Press(Rest());
  StepExactly(0.5);
  EXPECT_EQ(Shots(), 2);
  EXPECT_NEAR(hero().angleTower, 0, 0.01f);
}

// The weapon and drag of one case, with the marker's expected x on the turret. The rows fit 20
// units at full deflection and never nearer than 3: a drag of 50 gives -10, 300 is clamped to the
// rim and gives -20, and 12 would give -2.4 but is held at -3.
struct MarkerCase {
  const char* name;
  const char* weapon;
  float drag;  // pixels right of the knob's rest; 0 for no touch
  float marker;
};

class ArcingMarkerTest : public ControlsTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(ArcingMarkerTest, TheMarkerSlidesAlongTheBarrelWithTheDeflection) {
  Make({.controls = StickJson("AttackJoystick"), .weapon = GetParam().weapon});
  if (GetParam().drag > 0) {
    Press(Rest());
    Move(Rest() + Vector2{GetParam().drag, 0});
  }
  // The local position is measured in the turret's own frame, so the way the turret points does
  // not enter into it.
  Vector3 marker = hero().transformAim2->transform().localPosition();
  EXPECT_NEAR(marker.x, GetParam().marker, 1e-4f);
  EXPECT_NEAR(marker.y, 0, 1e-4f);
  EXPECT_NEAR(marker.z, 0, 1e-4f);
}

// The marker starts at -5 in HeroJson. An arcing weapon moves it to -3 before any touch, while a
// straight one leaves it at -5 even with the stick half pushed.
INSTANTIATE_TEST_SUITE_P(Deflections, ArcingMarkerTest,
                         ::testing::Values(MarkerCase{"AtStart", "Curve", 0, -3}, MarkerCase{"BarelyPushed", "Curve", 12, -3},
                                           MarkerCase{"HalfPushed", "Curve", 50, -10}, MarkerCase{"FullyPushed", "Curve", 300, -20},
                                           MarkerCase{"FireBallHalfPushed", "FireBall", 50, -10},
                                           MarkerCase{"StraightWeaponsLeaveIt", "OneBounce", 50, -5}),
                         CaseName());

// The scenery is text from EnemyJson and WallJson joined together, and `aimed` must repeat the
// position of one of its enemies.
struct AimCase {
  const char* name;
  const char* weapon;
  Vector3 heroAt;
  std::string scenery;  // enemies and walls
  Vector3 aimed;        // the enemy the turret should turn to
};

class AutoAimTest : public ControlsTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AutoAimTest, TheTurretFollowsTheNearestEnemyItMayHit) {
  const AimCase& c = GetParam();
  Make({.controls = kAimPanel, .touch = false, .weapon = c.weapon, .heroAt = c.heroAt, .others = c.scenery});
  battle.Step(2);
  // The expected angle goes through the camera rather than being written out, so it stays right
  // wherever the camera puts the tank on the screen.
  EXPECT_NEAR(hero().angleTower, AngleToward(ScreenOf(c.aimed)), 0.1f);
  EXPECT_EQ(Shots(), 0) << "following fires nothing";
}

// Straight up the screen is world -X, right is +Z.
const std::string kUpEight = EnemyJson("Up", {-8, 0, 0});
const std::string kRightFive = EnemyJson("Right", {0, 0, 5});
// Fills z from 2 to 3 and x from -2 to 2, so it cuts the line from a tank at the origin to the
// enemy at z = 5 and leaves the line along -X to the other enemy open.
const std::string kWallOnTheRight = WallJson({0, 1, 2.5f}, {4, 3, 1});

// The same two enemies appear in both orders, so distance must decide and not the place in the
// list. In the last scene the tank at x = 4 has one enemy 4 units away at the origin and another 8
// away, which fails if a position of all zeros is taken to mean no target.
INSTANTIATE_TEST_SUITE_P(
    Scenes, AutoAimTest,
    ::testing::Values(AimCase{"TheNearerOfTwo", "OneBounce", {}, kUpEight + kRightFive, {0, 0, 5}},
                      AimCase{"TheNearerListedFirst", "OneBounce", {}, kRightFive + kUpEight, {0, 0, 5}},
                      AimCase{"AWallHidesTheNearer", "OneBounce", {}, kUpEight + kRightFive + kWallOnTheRight, {-8, 0, 0}},
                      AimCase{"FireBallNeedsNoLineOfSight", "FireBall", {}, kUpEight + kRightFive + kWallOnTheRight, {0, 0, 5}},
                      AimCase{"AnEnemyAtTheWorldOriginIsATarget", "OneBounce", {4, 0, 0},
                              EnemyJson("AtOrigin", {0, 0, 0}) + EnemyJson("Far", {4, 0, 8}), {0, 0, 0}}),
    CaseName());

class AimPauseTest : public ControlsTest {
 protected:
  void SetUp() override {
    Make({.controls = kAimPanel, .touch = false, .others = kRightFive});
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so the pause tests run only
    // once the turret is known to be on the enemy.
    ASSERT_NEAR(hero().angleTower, -90, 0.1f);
  }
  AimAttack& panel() const { return battle.Get<AimAttack>("Canvas/Panel"); }
  bool AimsAtTheEnemy() const { return std::fabs(hero().angleTower - -90) < 0.1f; }
};

struct PauseCase {
  const char* name;
  float timeScale;  // of the game while the aim is held
};

class AimPauseTimeTest : public AimPauseTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(AimPauseTimeTest, TheButtonHoldsTheAimUntilHalfASecondOfRealTimeAfterTheFirstPress) {
  // With the enemy at -90, both points give angles that cannot be mistaken for it: straight up is
  // 0, and (-300, 100) is about 71.6.
  const Vector2 first = HeroOnScreen() + Vector2{0, 300};
  const Vector2 second = HeroOnScreen() + Vector2{-300, 100};
  Click(first);
  // Unscaled time, because the pause has to run out even in the case where the game stands still.
  const double pressed = battle.world->time().unscaledTimeAsDouble();
  EXPECT_EQ(Shots(), 1) << "the button fires at the pressed point";
  battle.world->time().SetTimeScale(GetParam().timeScale);
  battle.Step(5);
  EXPECT_NEAR(hero().angleTower, AngleToward(first), 0.1f) << "held while the enemy is in sight";
  Click(second);
  EXPECT_EQ(Shots(), 2);
  // The limit of two seconds makes a pause that never ends fail the checks below instead of
  // hanging the test.
  while (!AimsAtTheEnemy() && battle.world->time().unscaledTimeAsDouble() < pressed + 2) {
    // Until the aim returns, the turret has to stay on the second point; any angle between the two
    // fails at once.
    ASSERT_NEAR(hero().angleTower, AngleToward(second), 0.1f);
    battle.Step();
  }
  double held = battle.world->time().unscaledTimeAsDouble() - pressed;
  EXPECT_TRUE(AimsAtTheEnemy());
  // The small allowance is for rounding in the time sum. The upper bound grants two frames for the
  // timer to be noticed and the turret to turn.
  EXPECT_GE(held, AimAttack::kAimDelaySeconds - 1e-6);
  EXPECT_LE(held, AimAttack::kAimDelaySeconds + 2 * HeadlessWorld::kFrame) << "the first press's half second ends it, not the second's";
}

INSTANTIATE_TEST_SUITE_P(GameTime, AimPauseTimeTest,
                         ::testing::Values(PauseCase{"Running", 1}, PauseCase{"Paused", 0}), CaseName());

// The second click lands 300 px below the tank, clear of the button in the upper half, so it
// reaches the panel beneath. The count of two shows that this press fires as well as ending the
// pause.
TEST_F(AimPauseTest, APressOnThePanelEndsThePauseAndFiresAtTheEnemy) {
  Click(HeroOnScreen() + Vector2{0, 300});
  EXPECT_TRUE(panel().pauseAim());
  Click(HeroOnScreen() + Vector2{0, -300});
  EXPECT_FALSE(panel().pauseAim());
  EXPECT_EQ(Shots(), 2);
  EXPECT_TRUE(AimsAtTheEnemy());
}

TEST_F(AimPauseTest, AHiddenPanelShownAgainFollowsTheEnemyAtOnce) {
  Click(HeroOnScreen() + Vector2{0, 300});
  Object& shown = battle.Find("Canvas/Panel");
  shown.SetActive(false);
  // A step while hidden lets the panel spend a whole frame inactive. The timing test sees the aim
  // held for at least five frames, so a return after only two must come from hiding the panel and
  // not from the timer.
  battle.Step();
  shown.SetActive(true);
  battle.Step();
  EXPECT_FALSE(panel().pauseAim());
  EXPECT_TRUE(AimsAtTheEnemy());
}

// A timer that fired on a freed panel would touch freed memory here, which the address sanitizer reports.
TEST_F(AimPauseTest, APauseTimerEndsWithItsPanel) {
  Click(HeroOnScreen() + Vector2{0, 300});
  battle.world->Destroy(battle.Find("Canvas/Panel"));
  // Twice the half second of the pause, so the timer's due time passes after the panel is gone.
  battle.StepSeconds(1);
  EXPECT_EQ(battle.world->Find("Canvas/Panel"), nullptr);
}

// The reports expected from three taps. The desktop row sends the same touches on a platform that
// is not a touch one and expects silence.
struct TapReportCase {
  const char* name;
  bool touch;
  std::vector<std::string> reports;
};

class TapReportTest : public ControlsTest, public ::testing::WithParamInterface<TapReportCase> {};

TEST_P(TapReportTest, ATutorialHearsOfTheFirstPressOnly) {
  Make({.controls = StickJson("MoveJoystick"), .touch = GetParam().touch});
  std::vector<std::string> reports;
  // The callback holds a reference to the local `reports`, so the world must not be stepped once
  // the test's body has ended.
  battle.Find("Canvas/Stick").AddComponent<TapCallback>().SetValues([&reports](const std::string& name) { reports.push_back(name); },
                                                                     "Walk");
  battle.Step();
  for (int i = 0; i < 3; ++i) Tap(Rest());
  EXPECT_EQ(reports, GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(Platforms, TapReportTest,
                         ::testing::Values(TapReportCase{"Touch", true, {"Walk"}}, TapReportCase{"Desktop", false, {}}),
                         CaseName());

// Same place and size as StickJson, but with no EventTrigger, and with the joystick told of its
// own rim, knob and canvas.
constexpr const char* kRawStick = R"({"name": "Stick", "components": [
      {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [300, 300]},
      {"kind": "Image", "sprite": "Circle"},
      {"kind": "Joystick", "bkgJoystick": {"object": "Canvas/Stick"}, "centerJoystick": {"object": "Canvas/Stick/Knob"},
       "parentCanvas": {"object": "Canvas"}}],
    "children": [{"name": "Knob", "components": [{"kind": "RectTransform", "sizeDelta": [80, 80]},
                                                 {"kind": "Image", "sprite": "Circle", "raycastTarget": false}]}]})";

TEST_F(ControlsTest, RawTouchesOnTheStickDriveAndATapElsewhereInTheSameFrameFires) {
  Make({.controls = kRawStick});
  // 60 px of the 100 px travel, hence the 0.6 in the move vector and a knob that sits exactly
  // under the finger.
  const Vector2 onStick = Rest() + Vector2{60, 0};
  const Vector2 elsewhere = HeroOnScreen() + Vector2{0, 300};
  // Two fingers go down in one frame. Each has to be judged by where it landed: the first drives,
  // the second fires toward its own point.
  Queue(InputEvent::Type::TouchDown, onStick, 1);
  Queue(InputEvent::Type::TouchDown, elsewhere, 2);
  battle.Step();
  EXPECT_NEAR(Vector3::Distance(hero().moveVec, {0, 0, 0.6f}), 0, 1e-4f);
  EXPECT_NEAR(Vector2::Distance(Knob(), onStick), 0, 0.01f);
  EXPECT_EQ(Shots(), 1);
  EXPECT_NEAR(hero().angleTower, AngleToward(elsewhere), 0.01f);

  battle.Step();
  EXPECT_EQ(Shots(), 1) << "a finger that stays down fires once";
  EXPECT_NEAR(hero().moveVec.z, 0.6f, 1e-4f);

  Queue(InputEvent::Type::TouchUp, onStick, 1);
  Queue(InputEvent::Type::TouchUp, elsewhere, 2);
  battle.Step(2);
  EXPECT_EQ(hero().moveVec, Vector3::zero());
  EXPECT_NEAR(Vector2::Distance(Knob(), Rest()), 0, 0.01f);
}

// A stored setting and the layout it should bring up; the two names differ, as in 2PadsAutoShoot
// and TwoPadsAutoShoot. In ControlsTemplateTest an empty `targets` also means that the layout's
// move stick is called Joystick rather than MoveJoystick.
struct LayoutCase {
  const char* typeControl;
  bool leftHanded;
  const char* shown;                 // the layout of the chosen control type
  std::vector<std::string> targets;  // its controls, each taking the pointer over its own area
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.typeControl << (c.leftHanded ? ", left-handed" : ""); }

// Names a layout's case after the layout shown and the hand it is set for.
struct LayoutName {
  // The name has no index in it, so a suite that uses this may list each layout and hand only
  // once.
  std::string operator()(const ::testing::TestParamInfo<LayoutCase>& c) const {
    return std::string(c.param.shown) + (c.param.leftHanded ? "LeftHanded" : "");
  }
};

// The controls of the battle scenes, on a touch platform unless a test says otherwise.
class ControlsTemplateTest : public ControlsTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override { MakeControls(true); }
  // The order matters: reading the scene brings in the settings object, the settings are then
  // written, and only after that are the controls spawned, so that they are laid out from those
  // settings.
  void MakeControls(bool touch) {
    Input::Of(*battle.world).SetTouchPlatform(touch);
    battle.Read(std::string("[") + kBattleCamera + R"(, {"name": "GameManager", "components": [{"kind": "GameManager"}]},
                {"name": "Settings", "components": [{"kind": "OthersManager"}]}, )" + HeroJson("OneBounce", {}) + "]");
    OthersManager::instance->info.typeControl = GetParam().typeControl;
    OthersManager::instance->info.useControlLeftHand = GetParam().leftHanded;
    battle.world->Spawn(battle.world->templates().Get("Battle/Controls", TemplateSource::Templates));
    battle.Step();
  }
  // The object that would take the pointer at a screen point, or null where nothing is hit.
  Object* HitAt(Vector2 screen) const { return battle.world->FindSystem<EventSystem>()->Raycast(screen); }
  std::string Shown(const std::string& path) const { return std::string("Controls/") + GetParam().shown + "/" + path; }
};

TEST_P(ControlsTemplateTest, TheChosenLayoutAloneIsShownAndEachOfItsControlsTakesThePointerOverItsOwnArea) {
  for (const char* layout : {"PadShootAutoAim", "TwoPadsAutoShoot", "TwoPadsNeedShoot", "PadTap"}) {
    // Searched through the parent's transform, because the hidden layouts have to be found as well
    // as the shown one.
    Transform* found = battle.Find("Controls").transform().Find(layout);
    ASSERT_NE(found, nullptr) << layout;
    EXPECT_EQ(found->object().activeSelf(), std::string(layout) == GetParam().shown) << layout;
  }
  for (const std::string& target : GetParam().targets) {
    // Comparing with the exact object also catches a control covered by another one, or by a child
    // of its own that takes the pointer.
    EXPECT_EQ(HitAt(CentreOf(Shown(target))), battle.world->Find(Shown(target))) << target;
  }
  float moveX = CentreOf(Shown(GetParam().targets.empty() ? "Joystick" : "MoveJoystick")).x;
  float half = static_cast<float>(Screen::Of(*battle.world).width()) / 2;
  EXPECT_EQ(moveX > half, GetParam().leftHanded) << "the move stick sits on the side of the player's thumb";
}

// An unknown setting falls back to PadShootAutoAim. That layout therefore appears twice, and the
// index at the end keeps the test names apart.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ControlsTemplateTest,
    ::testing::Values(LayoutCase{"PadShootAutoAim", false, "PadShootAutoAim", {"MoveJoystick", "AimAttack/AttackButton"}},
                      LayoutCase{"2PadsAutoShoot", false, "TwoPadsAutoShoot", {"MoveJoystick", "AttackJoystickAutoShoot"}},
                      LayoutCase{"2PadsNeedShoot", true, "TwoPadsNeedShoot", {"MoveJoystick", "AttackJoystick"}},
                      LayoutCase{"PadTap", false, "PadTap", {}},
                      LayoutCase{"NoSuchScheme", false, "PadShootAutoAim", {"MoveJoystick"}}),
    [](const auto& c) { return std::string(c.param.shown) + (c.param.leftHanded ? "LeftHanded" : "") + std::to_string(c.index); });

// The settings screen changes the kept settings during a battle or between battles; the controls of
// the next battle loaded are laid out from them.
TEST(ControlsChoice, TheSchemeChosenInTheSettingsTakesEffectInTheNextBattle) {
  // Uses a world of its own instead of the fixture, because the controls have to come with the
  // loaded battle scenes.
  BattleWorld battle;
  Input::Of(*battle.world).SetTouchPlatform(true);
  battle.world->scenes().LoadNow("Pier1");
  battle.Step();
  EXPECT_TRUE(battle.world->Find("Controls/PadShootAutoAim"));
  // The settings object is reached again after the first load, and its values have to last through
  // the second one for the new layout to appear.
  OthersManager::instance->SetTypeControl("2PadsNeedShoot");
  OthersManager::instance->UseControlLeftHand(true);
  EXPECT_TRUE(battle.world->Find("Controls/PadShootAutoAim")) << "the battle under way keeps its controls";

  battle.world->scenes().LoadNow("Pier2");
  battle.Step();
  EXPECT_FALSE(battle.world->Find("Controls/PadShootAutoAim"));
  ASSERT_TRUE(battle.world->Find("Controls/TwoPadsNeedShoot"));
  auto& stick = battle.Get<RectTransform>("Controls/TwoPadsNeedShoot/MoveJoystick");
  EXPECT_GT(stick.screenRect().center().x, static_cast<float>(Screen::Of(*battle.world).width()) / 2)
      << "mirrored for the left hand";
}

class PadTapTest : public ControlsTemplateTest {};

// The stick's rim is 320 canvas units wide, 213 px on the test's screen: 60 px is 90 of its 160.
TEST_P(PadTapTest, AFingerOnTheStickWhereverItIsDrawnDrivesAndFiresNothing) {
  // Taken from where the stick is drawn, so the same offsets serve the right-handed and the
  // left-handed row.
  const Vector2 centre = CentreOf(Shown("Joystick"));
  Press(centre + Vector2{60, 0});
  EXPECT_NEAR(Vector3::Distance(hero().moveVec, {0, 0, 90.0f / 160}), 0, 1e-3f);
  EXPECT_EQ(Shots(), 0);
  Release(centre + Vector2{60, 0});
  battle.Step();
  EXPECT_EQ(hero().moveVec, Vector3::zero());
  Tap(HeroOnScreen() + Vector2{0, 200});
  EXPECT_EQ(Shots(), 1) << "a tap off the stick fires";
}

INSTANTIATE_TEST_SUITE_P(Hands, PadTapTest,
                         ::testing::Values(LayoutCase{"PadTap", false, "PadTap", {}}, LayoutCase{"PadTap", true, "PadTap", {}}),
                         [](const auto& c) { return std::string(c.param.leftHanded ? "LeftHanded" : "RightHanded"); });

// Whatever layout a desktop player's settings hold, the keys, the mouse and a controller play.
class DesktopControlsTest : public ControlsTemplateTest {
 protected:
  // Spawns the same controls with the touch platform off; the layout named by the row is then only
  // a stored setting.
  void SetUp() override { MakeControls(false); }
  // This function hides the enum of the same name inside the class, so the parameter's type has to
  // be qualified. Key::W in the tests still finds the enum, because lookup of a name before ::
  // passes over functions.
  void Key(InputEvent::Type type, grombolt::Key key) { Input::Of(*battle.world).Queue({type, key, 0, 0, {}}); }
  void Pad(GamepadAxis axis, float value) {
    InputEvent event;
    event.type = InputEvent::Type::GamepadMove;
    event.axis = axis;
    event.value = value;
    Input::Of(*battle.world).Queue(event);
  }
  // An event carries one axis, so a stick takes two. The position stays until another event
  // changes it, which is why the tests centre a stick explicitly.
  void Stick(bool left, Vector2 deflection) {
    Pad(left ? GamepadAxis::LeftX : GamepadAxis::RightX, deflection.x);
    Pad(left ? GamepadAxis::LeftY : GamepadAxis::RightY, deflection.y);
  }
  Vector3 Velocity() const { return hero().rigBody->velocity(); }
};

TEST_P(DesktopControlsTest, KeysDriveTheMouseAimsAndTheLeftButtonFiresTowardIt) {
  for (const char* layout : {"PadShootAutoAim", "TwoPadsAutoShoot", "TwoPadsNeedShoot", "PadTap"}) {
    EXPECT_FALSE(battle.Find("Controls").transform().Find(layout)->object().activeSelf()) << layout << " is for touch screens";
  }
  Key(InputEvent::Type::KeyDown, Key::W);
  battle.Step(2);
  EXPECT_NEAR(Vector3::Distance(Velocity(), {-hero().moveForce, 0, 0}), 0, 1e-3f) << "up the screen";
  Key(InputEvent::Type::KeyUp, Key::W);
  // One key goes up and another goes down in the same frame. Had W stayed held, the velocity would
  // still have a part along -X.
  Key(InputEvent::Type::KeyDown, Key::Right);
  battle.Step(2);
  EXPECT_NEAR(Vector3::Distance(Velocity(), {0, 0, hero().moveForce}), 0, 1e-3f) << "right";
  Key(InputEvent::Type::KeyUp, Key::Right);
  battle.Step(2);
  EXPECT_EQ(Velocity(), Vector3::zero());

  const Vector2 aimed = HeroOnScreen() + Vector2{-250, 120};
  Queue(InputEvent::Type::MouseMove, aimed);
  battle.Step();
  EXPECT_NEAR(hero().angleTower, AngleToward(aimed), 0.01f) << "the turret follows the mouse";
  EXPECT_EQ(Shots(), 0);
  // The click comes 40 px above the last mouse position with no move before it, so the shot has to
  // use the click's own point: about 57.4 degrees instead of 64.4.
  Click(aimed + Vector2{0, 40});
  EXPECT_EQ(Shots(), 1);
  EXPECT_NEAR(hero().angleTower, AngleToward(aimed + Vector2{0, 40}), 0.01f) << "fired toward the click";
}

INSTANTIATE_TEST_SUITE_P(
    StoredLayouts, DesktopControlsTest,
    ::testing::Values(LayoutCase{"PadShootAutoAim", false, "PadShootAutoAim", {}}, LayoutCase{"2PadsAutoShoot", false, "TwoPadsAutoShoot", {}},
                      LayoutCase{"2PadsNeedShoot", false, "TwoPadsNeedShoot", {}}, LayoutCase{"PadTap", true, "PadTap", {}}),
    LayoutName());

class DesktopFiringTest : public DesktopControlsTest {};

TEST_P(DesktopFiringTest, HoldingTheButtonFiresAsTheReloadAllowsAndAButtonKeepsItsClick) {
  const Vector2 aimed = HeroOnScreen() + Vector2{0, 200};
  Queue(InputEvent::Type::MouseDown, aimed);
  // Ten frames with the button held, but the hero has three independent bullets, so the shots stop
  // at three until a slot has reloaded.
  battle.Step(10);
  EXPECT_EQ(Shots(), 3) << "three reload slots, then none ready";
  battle.StepSeconds(1);
  EXPECT_EQ(Shots(), 6) << "each slot again after its second";
  Queue(InputEvent::Type::MouseUp, aimed);
  // Time enough for the slots to reload, so only the released button keeps the count at six.
  battle.StepSeconds(2);
  EXPECT_EQ(Shots(), 6) << "let go, nothing fires";

  // Read into the running battle as a second canvas, whose button sits in the middle of the
  // screen.
  battle.Read(R"([{"name": "Hud", "components": [{"kind": "Canvas"}, {"kind": "RectTransform"}], "children": [
      {"name": "Again", "components": [{"kind": "RectTransform", "sizeDelta": [300, 300]}, {"kind": "Image"}, {"kind": "Button"}]}]}])");
  battle.Step();
  Click(CentreOf("Hud/Again"));
  EXPECT_EQ(Shots(), 6) << "a click on a button is the button's";
}

INSTANTIATE_TEST_SUITE_P(NewPlayer, DesktopFiringTest,
                         ::testing::Values(LayoutCase{"PadShootAutoAim", false, "PadShootAutoAim", {}}), LayoutName());

class GamepadTest : public DesktopControlsTest {};

TEST_P(GamepadTest, TheLeftStickDrivesTheRightAimsATriggerFiresAlongIt) {
  // A deflection of about 0.18, just inside the dead zone.
  Stick(true, {0.15f, 0.1f});
  battle.Step(2);
  EXPECT_EQ(Velocity(), Vector3::zero()) << "a stick inside its dead zone rests";
  Stick(true, {1, 0});
  battle.Step(2);
  EXPECT_NEAR(Vector3::Distance(Velocity(), {0, 0, hero().moveForce}), 0, 1e-3f);
  // These numbers fit a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5.
  Stick(true, {0, 0.6f});
  battle.Step(2);
  EXPECT_NEAR(Vector3::Distance(hero().moveVec, {-0.5f, 0, 0}), 0, 1e-4f) << "from the dead zone's rim the speed grows from 0";

  Stick(false, {-1, 0});
  battle.Step();
  EXPECT_NEAR(hero().angleTower, 90, 0.01f) << "left on the screen";
  Stick(false, {0, 0});
  battle.Step();
  EXPECT_NEAR(hero().angleTower, 90, 0.01f) << "the aim holds when the stick is let go";
  Pad(GamepadAxis::RightTrigger, 1);
  battle.Step();
  EXPECT_EQ(Shots(), 1);
  EXPECT_NEAR(hero().angleTower, 90, 0.01f);
  Pad(GamepadAxis::RightTrigger, 0);

  InputEvent removed;
  removed.type = InputEvent::Type::GamepadRemoved;
  // The left stick was last reported at 0.6 and never centred, so the tank can come to rest only
  // because the removal clears it.
  Input::Of(*battle.world).Queue(removed);
  battle.Step(2);
  EXPECT_EQ(Velocity(), Vector3::zero()) << "a controller pulled out mid-drive leaves the tank still";
  EXPECT_FALSE(Input::Of(*battle.world).gamepad().connected());
}

TEST_P(GamepadTest, TheMouseAndTheRightStickTakeTheAimInTurn) {
  const Vector2 aimed = HeroOnScreen() + Vector2{0, 200};
  Queue(InputEvent::Type::MouseMove, aimed);
  battle.Step();
  Stick(false, {1, 0});
  battle.Step();
  EXPECT_NEAR(hero().angleTower, -90, 0.01f) << "the stick took it";
  Stick(false, {0, 0});
  // The mouse still lies above the tank, where it would give 0. Three idle frames show that its
  // position alone does not take the aim back.
  battle.Step(3);
  EXPECT_NEAR(hero().angleTower, -90, 0.01f) << "a mouse that stays put does not take it back";
  // A single pixel is enough to count as movement; the aim then swings from -90 to about -0.3.
  Queue(InputEvent::Type::MouseMove, aimed + Vector2{1, 0});
  battle.Step();
  EXPECT_NEAR(hero().angleTower, AngleToward(aimed + Vector2{1, 0}), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(AnyLayout, GamepadTest,
                         ::testing::Values(LayoutCase{"2PadsNeedShoot", false, "TwoPadsNeedShoot", {}}), LayoutName());

class AutoAimLayoutTest : public ControlsTemplateTest {};

TEST_P(AutoAimLayoutTest, TheAutoAimPanelFillsTheOtherHalfAndItsButtonFindsIt) {
  const Screen& screen = Screen::Of(*battle.world);
  // Turns fractions of the screen into pixels, from the lower left corner.
  auto at = [&screen](float x, float y) { return Vector2{x * static_cast<float>(screen.width()), y * static_cast<float>(screen.height())}; };
  EXPECT_EQ(HitAt(at(0.75f, 0.5f)), battle.world->Find(Shown("AimAttack"))) << "the right half";
  EXPECT_EQ(HitAt(at(0.4f, 0.5f)), nullptr) << "the left half is open";
  // The button is given no reference to the panel here, so a paused panel shows that the button
  // found it by itself, and the shot shows that the click went through.
  Click(CentreOf(Shown("AimAttack/AttackButton")));
  EXPECT_TRUE(battle.Get<AimAttack>(Shown("AimAttack")).pauseAim()) << "the button found its panel";
  EXPECT_EQ(Shots(), 1);
}

INSTANTIATE_TEST_SUITE_P(NewPlayer, AutoAimLayoutTest,
                         ::testing::Values(LayoutCase{"PadShootAutoAim", false, "PadShootAutoAim", {}}),
                         LayoutName());

}  // namespace
}  // namespace grombolt

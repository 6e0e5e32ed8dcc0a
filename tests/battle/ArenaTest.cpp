/*
 * Plays small scenes, written as inline JSON, in a headless world and checks breakable tiles,
 * teleports, gates with their button, and scenery. The helpers of the base fixture share one
 * world: each call that makes objects adds to the scene already there, and objects are then
 * reached by name or by a path such as "Tile/Body". A test builds its scene, steps the world so
 * that components and physics run, and then reads positions, flags and counts. Table tests swap in
 * a new world before each case, after which references into the old one must not be used.
 * Distances in the expectations follow from the positions in the scene, so moving an object means
 * reworking its limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleWorld.h"
#include "engine/Log.h"
#include "game/arena/ButtonForGates.h"
#include "game/arena/Gate.h"
#include "game/arena/ShadowChanger.h"
#include "game/arena/Teleport.h"
#include "game/arena/TileDestroy.h"
#include "game/arena/WaterAnim.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/Explosion.h"
#include "media/audio/AudioSource.h"
#include "media/particles/ParticleSystem.h"
#include "media/render/MaterialLibrary.h"
#include "physics/Rigidbody.h"

namespace grombolt {
namespace {

std::string Vec(Vector3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// `more` is spliced in as it stands after the position, so it must begin with a comma and hold
// whole JSON members, such as , "override": {...}. Left empty, the object is just the template at
// that place.
std::string At(const std::string& name, const std::string& templ, Vector3 position, const std::string& more = "") {
  return R"({"name": ")" + name + R"(", "template": ")" + templ + R"(", "position": )" + Vec(position) + more + "}";
}

// A body that drives where the test puts it, with the tag of a tank or a shot.
std::string Body(const std::string& name, const std::string& tag, Vector3 position) {
  // The box is 1.2 high and centred 0.6 up, so it stands on the given position and reaches one
  // unit out on each side. Without gravity the body stays at the height where it is put, floor or
  // no floor.
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + Vec(position) +
         R"(, "components": [{"kind": "Rigidbody", "useGravity": false},
                             {"kind": "BoxCollider", "center": [0, 0.6, 0], "size": [2, 1.2, 2]}]})";
}

// Goes into each scene with a tile: it names the BoxBreak prefab, and Bursts counts particle
// systems by that name.
constexpr const char* kGameManager =
    R"({"name": "GameManager", "components": [{"kind": "GameManager",
        "prefabEffectExplodeBox": {"resource": "Prefabs/Explosions/BoxBreak"}}]})";

// The source is named by its path from the root, the same path by which the teleport test asks
// whether it is playing.
constexpr const char* kSoundPlayer = R"({"name": "Sound", "components": [
    {"kind": "SoundManager", "soundSource": {"object": "Sound/Effects"}}],
   "children": [{"name": "Effects", "components": [{"kind": "AudioSource"}]}]})";

// A breakable tile as the level builds it: the body that breaks and the shadow, under one parent.
constexpr const char* kTile =
    R"({"name": "Tile", "position": [-4, 1, 0], "children": [
         {"name": "Body", "template": "Arena/Tiles/Breakable1"},
         {"name": "Shadow", "template": "Arena/Tiles/Shadow", "position": [0.43, -1.49, 0.09]}]})";

class ArenaTest : public ::testing::Test {
 protected:
  // Joins the objects into one JSON array and reads it into the current world. What is already
  // there stays, which is how a shell or a tank joins a scene built earlier in the test.
  void Make(const std::vector<std::string>& objects) {
    std::string list;
    for (const std::string& object : objects) list += (list.empty() ? "" : ",") + object;
    battle.Read("[" + list + "]");
  }
  // Gives null once the object is gone, and the tests count on that. Place and PositionOf use the
  // result unchecked, so they need an object that still exists.
  Object* Find(const std::string& path) const { return battle.world->Find(path); }
  // Each case of a table plays in a world of its own.
  void StartAfresh() { battle = BattleWorld(); }
  // Puts a body somewhere and lets physics see it there.
  void Place(const std::string& name, Vector3 position) {
    Find(name)->transform().SetPosition(position);
    battle.Step(2);
  }
  Vector3 PositionOf(const std::string& name) const { return Find(name)->transform().position(); }
  // A shell from the origin toward world -X, one unit up, with the given damage.
  void FireShell(int damage) {
    // The lane at z = 0 passes x = -4, where the tile, the gate button and one of the ponds stand.
    // Shells share one name, so let the last one go before firing the next, or the lookup below
    // may find the wrong one.
    Make({R"({"name": "Shell", "template": "Shots/Bullet", "position": [0, 1, 0], "rotation": [0, 180, 0]})"});
    auto& shell = battle.Get<Bullet>("Shell");
    shell.damage = damage;
    // It stops on what it hits, so that it is gone before the next one.
    shell.countContactWithWalls = 0;
    shell.SetLayer(true);
    shell.Shoot({0, 0, 0});
  }
  // A barrel's blast of `damage` going off at `where`, played out.
  void Blast(int damage, Vector3 where) {
    Template barrelBlast = battle.world->LoadResource("Prefabs/Explosions/ExplosionBarrel");
    Object* blast = battle.world->Spawn(barrelBlast, where, Quaternion::identity());
    // Replaces the prefab's own damage before the world steps again, so the blast does its work
    // with the test's number.
    blast->GetComponent<Explosion>()->damage = damage;
    battle.StepSeconds(0.2f);
  }
  // Running out of time is not reported here; the expectations that follow have to show it.
  void StepUntilGone(const std::string& name, float seconds) {
    battle.StepUntil([&] { return !Find(name); }, seconds);
  }
  std::size_t Bursts() const {
    std::size_t count = 0;
    // Adds one for each match. Other particle systems, such as those of a barrel's blast, have
    // other names and must not count as a broken tile.
    for (ParticleSystem* system : battle.world->FindAll<ParticleSystem>()) count += system->object().name() == "BoxBreak";
    return count;
  }

  BattleWorld battle;
};

// Tiles ------------------------------------------------------------------------------------------

struct TileCase {
  const char* what;
  std::vector<int> shots;   // damage of each shell fired at the tile, one after another
  std::vector<int> blasts;  // damage of each blast that reaches it afterwards
  bool broken;
};

// The tile has 2 health, and shots and blasts draw on the same store: 1 + 1 breaks it whichever
// way the points come, while a single 1 leaves it standing.
TEST_F(ArenaTest, ATileTakesTwoPointsOfShotsAndBlastsThenGoesWithItsShadowInOneBurst) {
  const TileCase cases[] = {
      {"one shot of 1", {1}, {}, false},
      {"two shots of 1", {1, 1}, {}, true},
      {"one shot of 2", {2}, {}, true},
      {"a blast of 1", {}, {1}, false},
      {"a blast of 2", {}, {2}, true},
      {"a shot and a blast of 1", {1}, {1}, true},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    Make({kGameManager, kTile});
    battle.Step();
    for (int damage : c.shots) {
      FireShell(damage);
      // Waiting here makes the hits come one after another, so the second shell meets a tile
      // already worn down to 1.
      StepUntilGone("Shell", 2);
    }
    for (int damage : c.blasts) Blast(damage, {-2, 0, 0});
    battle.Step();
    // Looks for the parent rather than the body: the shadow hangs under it too, so a missing
    // parent means that both have gone.
    EXPECT_EQ(Find("Tile") == nullptr, c.broken);
    EXPECT_EQ(Bursts(), c.broken ? 1u : 0u);
  }
}

TEST_F(ArenaTest, TheBurstStandsUpFromTheFloorWhereTheTileWasAndLastsASecond) {
  Make({kGameManager, kTile});
  battle.Step();
  TileDestroy& tile = battle.Get<TileDestroy>("Tile/Body");
  tile.SetDamageTile(2);
  // The collider is off at once, before any step, so nothing more can run into a tile that is
  // about to go.
  EXPECT_FALSE(tile.col->isEnabled());
  // Two hits in one step, before the tile is removed, still leave one burst.
  tile.ExplosionDamage(2);
  battle.Step();
  ASSERT_EQ(Bursts(), 1u);
  const Transform& burst = battle.world->FindFirst<ParticleSystem>()->transform();
  EXPECT_NEAR(burst.position().x, -4, 1e-4f);
  EXPECT_NEAR(burst.position().y, 1, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(burst.rotation(), Quaternion::Euler(-90, 0, 0)), 0, 0.01f);
  // Brackets the burst's life from both sides: after one step and 0.9 s it is still there, and 0.2
  // s later, at a little over 1.1 s, it is gone.
  battle.StepSeconds(0.9f);
  EXPECT_EQ(Bursts(), 1u);
  battle.StepSeconds(0.2f);
  EXPECT_EQ(Bursts(), 0u);
}

TEST_F(ArenaTest, OnlyATaggedShotWearsATileDown) {
  // Each case meets one of the two conditions and lacks the other: a real shell without the tag,
  // and a tagged body without the shell's component.
  struct Case {
    const char* what;
    const char* tag;
    bool projectile;
  } cases[] = {{"an untagged shell", "Untagged", true}, {"a \"Bullet\"-tagged body that is no shot", "Bullet", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    Make({kGameManager, kTile});
    if (c.projectile) {
      // Damage 5 is more than the tile's 2 health, so a shell that counted would break it
      // outright. The tag is changed before the world steps, so the tile never meets the shell
      // under its own tag.
      FireShell(5);
      Find("Shell")->SetTag(c.tag);
    } else {
      // At height 0.4 the middle of the box is at 0.4 + 0.6 = 1, level with the tile. At speed 14
      // the body has ample time within the second to cover the four units.
      Make({Body("Shell", c.tag, {0, 0.4f, 0})});
      battle.Get<Rigidbody>("Shell").SetVelocity({-14, 0, 0});
    }
    battle.StepSeconds(1);
    ASSERT_NE(Find("Tile"), nullptr);
    EXPECT_EQ(battle.Get<TileDestroy>("Tile/Body").health, 2);
  }
}

// Teleports --------------------------------------------------------------------------------------

class TeleportTest : public ArenaTest {
 protected:
  static constexpr Vector3 kA{0, 0, 0};
  static constexpr Vector3 kB{0, 0, 12};
  // Halfway between the two, six units from each, so the tank can wait here clear of both and
  // enter one afresh when it is placed there.
  static constexpr Vector3 kAway{0, 0.1f, 6};

  void MakePair() {
    // The links point both ways, so both ends are made in one call. The tank starts outside, and
    // the sound player is there because a trip is also expected to play a sound.
    Make({At("A", "Arena/Teleport", kA,
             R"(, "override": {"Teleport": {"linkTeleport": {"object": "B", "component": "Teleport"}}})"),
          At("B", "Arena/Teleport", kB,
             R"(, "override": {"Teleport": {"linkTeleport": {"object": "A", "component": "Teleport"}}})"),
          Body("Tank", "Hero", kAway), kSoundPlayer});
    battle.Step();
  }
  Teleport& teleport(const std::string& name) { return battle.Get<Teleport>(name); }
  // Where the tank stands on the ground plane: at A, at B or elsewhere.
  std::string TankAt() const {
    // Height is left out, as the tank keeps its own. The limit of 0.01 is tight on purpose: a tank
    // that drives in at (0.5, 0.3) and is not sent reads as "elsewhere", not "A".
    Vector3 p = PositionOf("Tank");
    if (Vector3::Distance({p.x, 0, p.z}, kA) < 0.01f) return "A";
    if (Vector3::Distance({p.x, 0, p.z}, kB) < 0.01f) return "B";
    return "elsewhere";
  }
};

TEST_F(TeleportTest, ATankDrivingIntoOneComesOutOfTheOtherAtItsOwnHeightAndIsNotSentBack) {
  MakePair();
  Place("Tank", {0.5f, 0.1f, 0.3f});
  EXPECT_EQ(TankAt(), "B");
  EXPECT_NEAR(PositionOf("Tank").y, 0.1f, 0.01f);
  EXPECT_TRUE(teleport("B").cooldown);
  // Had the arrival at B counted as driving in, the tank would have gone back and left A resting.
  EXPECT_FALSE(teleport("A").cooldown) << "the arrival at B passed on to A";
  EXPECT_GT(battle.Get<ParticleSystem>("A/In").particleCount(), 0);
  EXPECT_GT(battle.Get<ParticleSystem>("B/Out").particleCount(), 0);
  EXPECT_TRUE(battle.Get<AudioSource>("Sound/Effects").isPlaying());
  // Two seconds outlast the cooldown while the tank still stands in B, which shows that its end
  // alone sends nobody.
  battle.StepSeconds(2);
  EXPECT_EQ(TankAt(), "B");
  EXPECT_FALSE(teleport("B").ignoreTrigger) << "the arrival used up the ignore";
}

TEST_F(TeleportTest, ReenteringTheFarEndSendsTheTankBackOnlyAfterItsCooldown) {
  MakePair();
  Place("Tank", kA);
  ASSERT_EQ(TankAt(), "B");
  // Leaving and coming back takes only a few steps, so this second entry falls within the
  // cooldown.
  Place("Tank", kAway);
  Place("Tank", kB);
  EXPECT_EQ(TankAt(), "B") << "B is still resting";
  // Once B has rested, the tank must go out and in again, since it is entering that sets a
  // teleport off, not standing in it.
  battle.StepSeconds(1.1f);
  Place("Tank", kAway);
  Place("Tank", kB);
  EXPECT_EQ(TankAt(), "A");
}

TEST_F(TeleportTest, ATeleportWithoutALinkMovesNothing) {
  Make({At("Lone", "Arena/Teleport", kA), Body("Tank", "Hero", kAway)});
  battle.Step();
  Place("Tank", kA);
  battle.StepSeconds(0.5f);
  EXPECT_EQ(TankAt(), "A");
  EXPECT_EQ(battle.Get<ParticleSystem>("Lone/In").particleCount(), 0);
}

TEST_F(TeleportTest, OnlyThePlayersTankIsSent) {
  MakePair();
  // Retagged before it touches anything. At A's centre "A" means that it stayed, and B's idle
  // cooldown confirms that no trip began.
  Find("Tank")->SetTag("Enemy");
  Place("Tank", kA);
  EXPECT_EQ(TankAt(), "A");
  EXPECT_FALSE(teleport("B").cooldown);
}

// Buttons and gates ------------------------------------------------------------------------------

class GateTest : public ArenaTest {
 protected:
  static constexpr Vector3 kButton{-4, 0, 0};
  // The door's place within its gate when fully open; the sliding test compares it exactly.
  static constexpr Vector3 kOpen{0.03f, 0, 0};

  void MakeGatesAndButton() {
    // "Gone" sits between the two live gates in the button's list and is destroyed before any
    // press. A button that stopped at the dead reference would leave Gate2 shut, so the order of
    // the list matters.
    Make({At("Gate1", "Arena/Gate", {0, 0, 8}), At("Gate2", "Arena/Gate", {0, 0, 12}), At("Gone", "Arena/Gate", {0, 0, 16}),
          At("Button", "Arena/GateButton", kButton, R"(, "override": {"ButtonForGates": {"gates": [
              {"object": "Gate1", "component": "Gate"}, {"object": "Gone", "component": "Gate"},
              {"object": "Gate2", "component": "Gate"}]}})")});
    battle.world->Destroy(*Find("Gone"));
    battle.Step();
  }
  Gate& gate(const std::string& name) { return battle.Get<Gate>(name); }
  Vector3 DoorOf(const std::string& name) { return Find(name + "/Door")->transform().localPosition(); }
};

TEST_F(GateTest, ATankOnTheButtonOrAShotThroughItOpensEveryGateThatExists) {
  struct Case {
    const char* what;
    bool pressed;
  } cases[] = {{"tank", true}, {"shot", true}, {"enemy", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAfresh();
    MakeGatesAndButton();
    // The case's name also picks what does the pressing.
    std::string presser = c.what;
    if (presser == "shot") {
      FireShell(1);
      StepUntilGone("Shell", 1);
    } else {
      // Starts six units off the button, so that being placed on it is a real entry.
      Make({Body("Presser", presser == "tank" ? "Hero" : "Enemy", {0, 0, -6})});
      Place("Presser", kButton);
    }
    EXPECT_EQ(gate("Gate1").isOpen, c.pressed);
    EXPECT_EQ(gate("Gate2").isOpen, c.pressed);
    float plateHeight = Find("Button/Plate")->transform().localPosition().y;
    EXPECT_NEAR(plateHeight, c.pressed ? 0.15f - ButtonForGates::kPressDepth : 0.15f, 1e-5f);
    EXPECT_EQ(Find("Button/Plate")->GetComponent<MeshRenderer>()->materialName, c.pressed ? "ButtonPressed" : "ButtonPlate");
  }
}

TEST_F(GateTest, AGateOpenedTwiceSlidesOnceAtItsSpeedStopsExactlyOpenAndNeverCloses) {
  MakeGatesAndButton();
  Vector3 closed = DoorOf("Gate1");
  gate("Gate1").Open();
  gate("Gate1").Open();
  battle.Step();
  // One step at 10 units a second, although Open was called twice: the second call neither adds
  // speed nor starts the slide again.
  EXPECT_NEAR(Vector3::Distance(DoorOf("Gate1"), closed), 10 * HeadlessWorld::kFrame, 1e-4f);
  // Pressing the button while the door is moving must not disturb it either: after the second step
  // it is exactly two steps from where it was closed.
  battle.Get<ButtonForGates>("Button").Press();
  battle.Step();
  EXPECT_NEAR(Vector3::Distance(DoorOf("Gate1"), closed), 2 * 10 * HeadlessWorld::kFrame, 1e-4f);
  battle.StepSeconds(0.5f);
  // The door has about two units to go, some 0.2 s at its speed, so it has long arrived. Exact
  // equality holds only if the last step lands on the open position instead of overshooting it.
  EXPECT_EQ(DoorOf("Gate1"), kOpen);
  battle.StepSeconds(3);
  EXPECT_EQ(DoorOf("Gate1"), kOpen);
  EXPECT_TRUE(gate("Gate1").isOpen);
}

TEST_F(GateTest, AClosedGateStopsATankAndAnOpenOneLetsItThrough) {
  MakeGatesAndButton();
  Make({Body("Tank", "Hero", {-6, 0.05f, 8})});
  battle.Step();
  auto& tank = battle.Get<Rigidbody>("Tank");
  auto driveAcross = [&] {
    Place("Tank", {-6, 0.05f, 8});
    for (int i = 0; i < 150; ++i) {
      // Set again before each step, so that the tank keeps pushing even after a contact has slowed
      // it.
      tank.SetVelocity({6, 0, 0});
      battle.Step();
    }
    return PositionOf("Tank").x;
  };
  // Gate1's closed door fills the cell from x = -3 to -1; open, it rests in the next one (where
  // the level has a wall to hide it).
  EXPECT_LT(driveAcross(), -3.9f);
  gate("Gate1").Open();
  battle.StepSeconds(0.5f);
  // The open door now covers roughly x = -1 to 1 and stops the tank with its middle near -2. The
  // limit therefore asks only that it got into the doorway, not beyond the open door.
  EXPECT_GT(driveAcross(), -2.5f);
}

// Scenery ----------------------------------------------------------------------------------------

TEST_F(ArenaTest, WaterDriftsItsSharedTextureTwiceAsFastAlongTheSecondAxis) {
  Make({R"({"name": "Pond", "components": [{"kind": "MeshRenderer", "mesh": "Plane", "material": "Water"},
                                          {"kind": "WaterAnim"}]})",
        R"({"name": "Other", "components": [{"kind": "MeshRenderer", "mesh": "Plane", "material": "Water"}]})"});
  battle.Step(50);
  // Read from the object that has no WaterAnim of its own: its offset can have moved only because
  // both use the same shared material.
  Vector2 offset = battle.Get<MeshRenderer>("Other").sharedMaterial().textureOffset;
  EXPECT_NEAR(offset.x, 50 * HeadlessWorld::kFrame * 0.02f, 1e-5f);
  EXPECT_NEAR(offset.y, 2 * 50 * HeadlessWorld::kFrame * 0.02f, 1e-5f);
}

TEST_F(ArenaTest, WaterStopsATankButAShotFliesOverIt) {
  // A pond across the shell's lane and one across the tank's, each filling x = -5 to -3.
  Make({At("PondA", "Arena/Water", {-4, 0, 0}), At("PondB", "Arena/Water", {-4, 0, 4}), Body("Tank", "Hero", {0, 0.05f, 4})});
  FireShell(1);
  auto& tank = battle.Get<Rigidbody>("Tank");
  for (int i = 0; i < 60; ++i) {
    tank.SetVelocity({-6, 0, 0});
    battle.Step();
  }
  // The pond ends at x = -5, so -8 is well past it. The same 60 steps carry the shell along z = 0
  // and the tank along z = 4.
  EXPECT_LT(PositionOf("Shell").x, -8) << "the shell was stopped by the water";
  // The tank's box reaches a unit ahead of its middle.
  EXPECT_GT(PositionOf("Tank").x, -2.5f) << "the tank drove into the water";
}

TEST_F(ArenaTest, TheShadowChangerIsOneForTheRunAndPicksEachWorldsPictures) {
  Make({R"({"name": "First", "template": "Arena/ShadowChanger"})", R"({"name": "Second", "template": "Arena/ShadowChanger"})"});
  battle.Step();
  ASSERT_TRUE(ShadowChanger::instance);
  // The first to start keeps the place and the second is removed. The survivor moves to the scene
  // that is kept across loads, so it is still there when a level changes.
  EXPECT_EQ(&ShadowChanger::instance->object(), Find("First"));
  EXPECT_EQ(Find("Second"), nullptr);
  EXPECT_EQ(Find("First")->scene(), &battle.world->scenes().keepAcrossLoads());

  MaterialLibrary& materials = MaterialLibrary::Of(*battle.world);
  for (const char* world : {"Desert", "Lava", "Snow", "Factory", "Grass", "Island", "Pier"}) {
    SCOPED_TRACE(world);
    ShadowChanger::instance->LoadTextures(world);
    for (const char* kind : {"Barrel", "Robot"}) {
      std::string texture = materials.Shared(std::string(kind) + "Shadow").texture;
      // The world names the folder and the kind names the file: "Lava" and "Robot" give
      // resources/Textures/Shadows/Lava/Robot.png. The next check then needs that file to exist in
      // the content, so a world added to the list needs both pictures.
      EXPECT_EQ(texture, std::string("resources/Textures/Shadows/") + world + "/" + kind + ".png");
      EXPECT_TRUE(std::filesystem::is_regular_file(battle.world->contentFolder() / texture));
    }
  }
}

TEST_F(ArenaTest, AWorldWithoutShadowPicturesLeavesTheMaterialsBareAndSaysSo) {
  Make({R"({"name": "Shadows", "template": "Arena/ShadowChanger"})"});
  battle.Step();
  // Opened only now, so that it holds the lines of the load below and not those of the scene's
  // start.
  LogCapture log;
  ShadowChanger::instance->LoadTextures("Moon");
  MaterialLibrary& materials = MaterialLibrary::Of(*battle.world);
  EXPECT_EQ(materials.Shared("BarrelShadow").texture, "");
  EXPECT_EQ(materials.Shared("RobotShadow").texture, "");
  EXPECT_TRUE(log.Contains("Textures/Shadows/Moon/Barrel")) << "no line names the missing picture";
  EXPECT_TRUE(log.Contains("Textures/Shadows/Moon/Robot"));
}

TEST_F(ArenaTest, APreloadedObjectGoesTwoSecondsAfterItStarts) {
  Make({R"({"name": "Preload", "components": [{"kind": "PreloadAndDestroy"}]})"});
  // 1.9 s and then 2.1 s lie on either side of the two seconds, so going too early fails as well
  // as going too late.
  battle.StepSeconds(1.9f);
  EXPECT_NE(Find("Preload"), nullptr);
  battle.StepSeconds(0.2f);
  EXPECT_EQ(Find("Preload"), nullptr);
}

TEST_F(ArenaTest, WhateverEntersTheEdgeOfTheWorldIsRemoved) {
  // The trigger spans heights -6 to -4 and the body starts at 0 without gravity, so it is clear of
  // the edge until the test places it inside.
  Make({R"({"name": "Edge", "position": [0, -5, 0], "components": [
            {"kind": "BoxCollider", "isTrigger": true, "size": [40, 2, 40]}, {"kind": "DestroyCollider"}]})",
        Body("Falling", "Untagged", {0, 0, 0})});
  battle.Step();
  Place("Falling", {0, -5, 0});
  EXPECT_EQ(Find("Falling"), nullptr);
}

}  // namespace
}  // namespace grombolt

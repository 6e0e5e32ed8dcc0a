/*
 * Drives an animator's state machine, loaded from inline scene text, and checks its current state
 * together with the pose its tracks give a child object. The fixture loads the enemy and runs one
 * frame; the tests then set parameters, speed or the time scale, step game time and compare. The
 * steps of the first test share one running machine, so each begins in the state the one before it
 * left. The content test uses no fixture and expects broken machines to be refused while they
 * load.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MediaWorld.h"
#include "engine/ContentError.h"
#include "media/animation/Animator.h"

namespace grombolt {
namespace {

// The hiding enemy's machine: it walks or idles, sinks its body during "Hide", stays down, and
// comes back up through "Unhide" once "Hided" is cleared.
const char* const kHidingEnemy = R"([{"name": "Enemy", "components": [{"kind": "Animator", "defaultState": "Idle",
  "states": [
    {"name": "Walk", "duration": 0.5, "loop": true,
     "tracks": [{"target": "Body", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 10]}]}]},
    {"name": "Idle", "duration": 1, "loop": true},
    {"name": "Hide", "duration": 0.8,
     "tracks": [{"target": "Body", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, -1, 0]}]}]},
    {"name": "Unhide", "duration": 0.8,
     "tracks": [{"target": "Body", "keys": [{"time": 0, "value": [0, -1, 0]}, {"time": 0.8, "value": [0, 0, 0]}]}]}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "parameter": "Walking", "value": true},
    {"from": "Walk", "to": "Idle", "parameter": "Walking", "value": false},
    {"from": "Walk", "to": "Hide", "parameter": "Hided"},
    {"from": "Idle", "to": "Hide", "parameter": "Hided"},
    {"from": "Hide", "to": "Unhide", "parameter": "Hided", "value": false, "afterEnd": true},
    {"from": "Unhide", "to": "Idle", "afterEnd": true}]}],
  "children": [{"name": "Body"}]}])";

class AnimatorTest : public ::testing::Test {
 protected:
  // Both pointers refer to objects in the world that the media member owns, so they are good only
  // as long as it lives.
  void SetUp() override {
    media.Read(kHidingEnemy);
    animator = &media.Get<Animator>("Enemy");
    body = media.world->Find("Enemy/Body");
    media.world->Step(MediaWorld::kFrame);
  }
  float bodyHeight() const { return body->transform().localPosition().y; }

  MediaWorld media;
  Animator* animator = nullptr;
  Object* body = nullptr;
};

TEST_F(AnimatorTest, MovesThroughItsStatesOnItsParametersAndDurations) {
  struct Step {
    std::function<void(Animator&)> change;
    float seconds;
    const char* state;
    float height;
  };
  // The heights follow from "Hide" sinking 1 unit in 0.8 s. After 0.4 s the body is at -0.5, after
  // 0.7 s at -0.875. The next 0.2 s finish the sinking in 0.1 s and leave 0.1 s of "Unhide", which
  // is -1 + 0.125 = -0.875 again. "Walking" is cleared in that step, so that "Idle" does not pass
  // straight on to "Walk" afterwards.
  const Step steps[] = {
      {[](Animator&) {}, 0.2f, "Idle", 0},
      {[](Animator& a) { a.SetBool("Walking", true); }, 0.1f, "Walk", 0},
      {[](Animator& a) { a.SetBool("Hided", true); }, 0.4f, "Hide", -0.5f},
      // Clearing "Hided" mid-way does not cut the sinking short: it ends first.
      {[](Animator& a) { a.SetBool("Hided", false); }, 0.3f, "Hide", -0.875f},
      {[](Animator& a) { a.SetBool("Walking", false); }, 0.2f, "Unhide", -0.875f},
      {[](Animator&) {}, 0.8f, "Idle", 0},
      // Held hidden, the body stays down however long it waits.
      {[](Animator& a) { a.SetBool("Hided", true); }, 5, "Hide", -1},
  };
  for (const Step& step : steps) {
    step.change(*animator);
    media.StepSeconds(step.seconds);
    EXPECT_EQ(animator->currentStateName(), step.state) << "after " << step.seconds << " s towards " << step.state;
    EXPECT_TRUE(animator->IsInState(step.state));
    // The body moves 1.25 units a second, so 0.06 allows about 0.05 s for state changes that fall
    // on frame boundaries.
    EXPECT_NEAR(bodyHeight(), step.height, 0.06f) << step.state;
  }
}

TEST_F(AnimatorTest, SpeedScalesAndAPausedGameFreezesIt) {
  animator->SetBool("Hided", true);
  animator->speed = 2;
  // At speed 2, 0.2 s counts as 0.4 s of the 0.8 s state, which is half way down.
  media.StepSeconds(0.2f);
  EXPECT_NEAR(bodyHeight(), -0.5f, 0.06f);
  media.world->time().SetTimeScale(0);
  // Unfrozen, this second would be more than enough to take the body to -1.
  media.StepSeconds(1);
  EXPECT_NEAR(bodyHeight(), -0.5f, 0.06f);
  EXPECT_EQ(animator->currentStateName(), "Hide");
}

TEST_F(AnimatorTest, LoopingStatesStartTheirTracksOver) {
  animator->SetBool("Walking", true);
  // 0.24 s into the 0.5 s track is about 4.8 of its 10 degrees. Another 0.5 s is one whole loop,
  // so the angle must come back to the same value; without looping it would have run on past it.
  media.StepSeconds(0.24f);
  float early = body->transform().localEulerAngles().z;
  media.StepSeconds(0.5f);
  EXPECT_NEAR(body->transform().localEulerAngles().z, early, 0.5f);
  // Guards the comparison above, which a body that never turned would also pass.
  EXPECT_GT(early, 3);
}

TEST(AnimatorContent, BadMachinesFailAtLoadNamingTheField) {
  struct Case {
    const char* component;
    const char* field;
    const char* problem;
  };
  // The field is the component's own, "states" even for a mistake deep inside a track, so the
  // problem text has to carry the detail. The transition in the last case has neither a parameter
  // nor "afterEnd".
  const Case cases[] = {
      {R"("states": [{"name": "A"}, {"name": "A"}])", "states", "two states"},
      {R"("states": [{"name": "A", "duration": 0}])", "states", "greater than zero"},
      {R"("states": [{"name": "A", "lenght": 2}])", "states", "lenght"},
      {R"("states": [{"name": "A", "tracks": [{"property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}])", "states", "colour"},
      {R"("states": [{"name": "A", "tracks": [{"keys": [{"time": 1, "value": [0, 0, 0]}, {"time": 0, "value": [1, 1, 1]}]}]}])", "states", "go back"},
      {R"("transitions": [{"from": "A", "to": "B"}])", "transitions", "afterEnd"},
  };
  for (const Case& c : cases) {
    // A new world for each case, so that nothing left by a failed load reaches the next one.
    MediaWorld media;
    try {
      media.Read(std::string(R"([{"name": "Enemy", "components": [{"kind": "Animator", )") + c.component + "}]}]");
      // Reached only when the load did not throw. It records a failure without ending the test, so
      // the remaining cases still run.
      ADD_FAILURE() << c.component << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.objectPath(), "Enemy");
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
    }
  }
}

}  // namespace
}  // namespace grombolt

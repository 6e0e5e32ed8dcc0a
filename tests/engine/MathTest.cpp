/*
 * Checks vectors, quaternions, angle helpers and the random source against values worked out by
 * hand. Rotations are mostly judged by where they send a direction, because different Euler angles
 * can describe one rotation. Random results are checked by range, by equal seeds and by
 * frequencies over many draws. No world is needed, so the tests stand on plain gtest.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"

namespace grombolt {
namespace {

// Compares each component by absolute difference, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles are in degrees, x for pitch, y for yaw and z for roll; forward is where +Z must point
// after the turn.
struct EulerCase {
  Vector3 euler;
  Vector3 forward;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of EulerCase;
// without it a failure could print the raw bytes of the case.
void PrintTo(const EulerCase& c, std::ostream* out) {
  *out << "(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ") faces (" << c.forward.x << ", "
       << c.forward.y << ", " << c.forward.z << ")";
}

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

// Yaw turns +Z towards +X; pitch turns it down; roll leaves it alone.
TEST_P(EulerTest, ForwardOfEulerAngles) {
  ExpectNear(Quaternion::Euler(GetParam().euler) * Vector3::forward(), GetParam().forward);
}

INSTANTIATE_TEST_SUITE_P(Axes, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{0, 180, 0}, {0, 0, -1}}, EulerCase{{0, 270, 0}, {-1, 0, 0}},
                                           EulerCase{{90, 0, 0}, {0, -1, 0}}, EulerCase{{0, 0, 90}, {0, 0, 1}},
                                           EulerCase{{90, 90, 0}, {0, -1, 0}}),
                         [](const auto& c) {
                           // Test names may hold only letters, digits and underscores. The cast
                           // drops the decimals that to_string would print for a float, so a new
                           // case needs whole, non-negative angles, distinct from the others, to
                           // get a valid name.
                           auto degrees = [](float angle) { return std::to_string(static_cast<int>(angle)); };
                           const Vector3& e = c.param.euler;
                           return "X" + degrees(e.x) + "Y" + degrees(e.y) + "Z" + degrees(e.z);
                         });

// The angles read back need not be those put in: -30 and -90 return as 330 and 270. The range is
// half open, so a full turn must read as 0 and not 360.
TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
  for (Vector3 euler : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{350, 45, 5}, Vector3{0, 359.5f, 0},
                        Vector3{-30, -90, 0}}) {
    Vector3 read = Quaternion::Euler(euler).eulerAngles();
    for (float angle : {read.x, read.y, read.z}) {
      EXPECT_GE(angle, 0);
      EXPECT_LT(angle, 360);
    }
    // Two rotations that agree on both forward and up agree on every vector, so this pair of
    // checks compares the whole rotation.
    ExpectNear(Quaternion::Euler(read) * Vector3::forward(), Quaternion::Euler(euler) * Vector3::forward());
    ExpectNear(Quaternion::Euler(read) * Vector3::up(), Quaternion::Euler(euler) * Vector3::up());
  }
  EXPECT_NEAR(Quaternion::Euler(-30, -90, 0).eulerAngles().y, 270, 1e-3);
  EXPECT_NEAR(Quaternion::Euler(-30, -90, 0).eulerAngles().x, 330, 1e-3);
}

TEST(QuaternionTest, LookRotationFacesTheDirection) {
  // The list includes a direction that is not of unit length, hence the normalized expectation,
  // and the two vertical ones, which leave no horizontal heading to derive an up axis from.
  for (Vector3 direction : {Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{-1, 0, 1}, Vector3{0, 1, 0}, Vector3{0, -1, 0}}) {
    ExpectNear(Quaternion::LookRotation(direction) * Vector3::forward(), direction.normalized());
  }
  EXPECT_NEAR(Quaternion::LookRotation({1, 0, 0}).eulerAngles().y, 90, 1e-3);
  // A zero vector has no direction to face, and the answer is the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, SlerpAndRotateTowardsStayOnTheArc) {
  Quaternion a = Quaternion::Euler(0, 0, 0);
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 45, 1e-3);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 2).eulerAngles().y, 90, 1e-3) << "clamped";
  EXPECT_NEAR(Quaternion::RotateTowards(a, b, 30).eulerAngles().y, 30, 1e-3);
  // The allowed 180 degrees exceed the 90 between the two, so the result has to be the target
  // itself, compared exactly rather than within a tolerance.
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 180), b);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3);
  ExpectNear(Quaternion::Inverse(b) * (b * Vector3{1, 2, 3}), {1, 2, 3});
  ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 0, 1}) * Vector3{1, 0, 0}, {0, 0, 1});
}

TEST(VectorTest, ReflectionOffAWall) {
  ExpectNear(Vector3::Reflect({-6, 0, 0}, {1, 0, 0}), {6, 0, 0});
  // Only the part along the normal flips: v - 2(v·n)n with v·n = -3 adds 6 to x and leaves z at 4.
  ExpectNear(Vector3::Reflect({-3, 0, 4}, {1, 0, 0}), {3, 0, 4});
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90, 1e-4);
  // From +Z to +X about up counts as positive, the same sense as a positive yaw.
  EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90, 1e-4);
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  // A vector this short normalizes to zero instead of being scaled up to unit length.
  EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
}

// From 10 to 350 the plain difference is 340, which wraps to -20. An exact half turn comes out as
// +180, also from 0 to 540, where a whole turn is dropped first.
TEST(MathUtilTest, DeltaAngleWrapsToTheShortWay) {
  struct Case {
    float from, to, delta;
  };
  for (Case c : {Case{0, 90, 90}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{0, 540, 180},
                 Case{-90, 90, 180}}) {
    EXPECT_NEAR(DeltaAngle(c.from, c.to), c.delta, 1e-4) << c.from << " -> " << c.to;
  }
}

// Integer ranges leave out the upper end, while float ranges may return it. An empty or reversed
// integer range gives the lower argument back, so Range(5, 2) is 5.
TEST(RandomTest, RangesFollowTheGameConventions) {
  Random random(42);
  bool sawMin = false;
  for (int i = 0; i < 10000; ++i) {
    int n = random.Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3) << "the upper end of an integer range is never drawn";
    sawMin = sawMin || n == 0;
    float f = random.Range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_FLOAT_EQ(random.Range(1.0f, 1.0f), 1.0f);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(7);
  Random b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
  a.Seed(9);
  b.Seed(9);
  EXPECT_EQ(a.Value(), b.Value());
}

TEST(RandomTest, WeightedChoiceFollowsTheRunningSum) {
  Random random(3);
  std::vector<int> weights{1, 0, 3};
  std::array<int, 3> counts{};
  // A result of -1 would turn into a huge index through this cast; these weights have a positive
  // sum, so it must not occur.
  for (int i = 0; i < 40000; ++i) ++counts[static_cast<std::size_t>(random.WeightedIndex(weights))];
  EXPECT_EQ(counts[1], 0) << "a zero weight is never chosen";
  // The weights add up to 4, so index 0 is due in 1 of 4 draws and index 2 in 3 of 4. Over 40000
  // draws the standard deviation is about 0.002, which leaves the tolerance wide.
  EXPECT_NEAR(counts[0] / 40000.0, 0.25, 0.02);
  EXPECT_NEAR(counts[2] / 40000.0, 0.75, 0.02);
  EXPECT_EQ(random.WeightedIndex(std::vector<int>{}), -1);
  // With no entries, or a sum of zero, nothing can be chosen and the answer is -1.
  EXPECT_EQ(random.WeightedIndex(std::vector<int>{0, 0}), -1);
  EXPECT_EQ(random.WeightedIndex(std::vector<int>{0, 5}), 1);
}

}  // namespace
}  // namespace grombolt

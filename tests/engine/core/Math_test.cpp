/*
 * Checks the scalar helpers and the Vec2 and Vec3 operations against literal inputs. Results are
 * compared exactly where a step must land or a clamp must return an endpoint, since callers may
 * wait for that very value, and with a tolerance where rounding is expected. The two frame loops
 * feed each result back in as the next start and give up after 1000 rounds, so a step that never
 * lands fails instead of hanging. No state is shared between tests.
 */
#include "engine/core/Math.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {
namespace {

struct StepCase {
    float current, target, maxDelta, expected;
};

TEST(MathTest, MoveTowardsLandsExactlyOnTheTargetAndNeverOvershoots) {
    const StepCase cases[] = {
        {0.0f, 1.0f, 0.25f, 0.25f},   // one step of the way
        {0.9f, 1.0f, 0.25f, 1.0f},    // within reach: lands, does not overshoot
        {0.0f, 1.0f, 1.0f, 1.0f},     // exactly one step away
        {1.0f, -2.0f, 0.5f, 0.5f},    // downwards
        {3.0f, 3.0f, 0.0f, 3.0f},     // already there with no step
        {1.0f, 2.0f, -0.5f, 0.5f},    // a negative step moves away
    };
    for (const auto& c : cases) {
        // Exact comparison leaves no room for rounding, so the rows that stop short use steps
        // binary floats hold exactly, such as 0.25. The 0.9 row can be exact because the target
        // itself comes back.
        EXPECT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(MathTest, FillBarStepsReachExactlyOne) {
    // A bar rising 0.5 per second at 60 frames per second must read exactly 1 at the end, because
    // game code waits for "the fill is exactly 1".
    float fill = 0.0f;
    int frames = 0;
    while (fill != 1.0f && frames < 1000) {
        fill = moveTowards(fill, 1.0f, 0.5f * (1.0f / 60.0f));
        ++frames;
    }
    EXPECT_EQ(fill, 1.0f);
    // A step is 0.5 / 60, about 0.00833, so 120 steps nominally fill the bar. Accumulated rounding
    // may leave it a hair short, which costs one more frame.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 121);
}

TEST(MathTest, LerpClampsTheFactor) {
    EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
    // Unclamped, 7.5 would give 2 + 2 * 7.5 = 17 and -1 would give 0.
    EXPECT_EQ(lerp(2.0f, 4.0f, 7.5f), 4.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 3.0f), (Vec3{2, 4, 6}));
    EXPECT_EQ(lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, -3.0f), Vec3::zero());
}

TEST(MathTest, ApproximatelyIsRelativeAndStrictAtZero) {
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(approximately(0.9f / 0.9f, 1.0f));
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    EXPECT_TRUE(approximately(0.0f, -0.0f));
    // A joystick barely off centre is still off centre.
    EXPECT_FALSE(approximately(1e-7f, 0.0f));
}

TEST(MathTest, NormalizeDegreesWrapsIntoZeroTo360) {
    const float cases[][2] = {{-10.0f, 350.0f}, {360.0f, 0.0f}, {720.5f, 0.5f}, {-400.0f, 320.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(normalizeDegrees(c[0]), c[1]) << c[0];
    // Floats near 360 are about 0.00003 apart, so adding 360 to this input rounds to 360 itself,
    // which lies outside the half-open range.
    float tiny = normalizeDegrees(-1e-8f);
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LT(tiny, 360.0f);
}

TEST(Vec3Test, MoveTowardsIsEuclideanAndLandsExactly) {
    // Shrinking a unit scale to nothing at 5 per second goes along the diagonal: sqrt(3)/5 s, not
    // 0.2 s as stepping each component on its own would give.
    Vec3 scale = Vec3::one();
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    while (scale != Vec3::zero() && frames < 1000) {
        Vec3 before = scale;
        scale = moveTowards(scale, Vec3::zero(), 5.0f * dt);
        if (scale != Vec3::zero()) {
            EXPECT_NEAR(distance(before, scale), 5.0f * dt, 1e-5f);
            EXPECT_FLOAT_EQ(scale.x, scale.y) << "left the straight line at frame " << frames;
        }
        ++frames;
    }
    EXPECT_EQ(scale, Vec3::zero());
    // sqrt(3) / 5 is about 0.346 s, or 20.8 frames, so the 21st frame makes the shorter final
    // step.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(std::sqrt(3.0f) / 5.0f / dt)));
}

TEST(Vec3Test, MoveTowardsEdgeCases) {
    Vec3 target{1, 2, 3};
    EXPECT_EQ(moveTowards(target, target, 0.0f), target);
    EXPECT_EQ(moveTowards(target, target, -1.0f), target);
    EXPECT_EQ(moveTowards(target, target, std::nanf("")), target) << "no step at all is no step";
    EXPECT_EQ(moveTowards(Vec3{1, 2, 2.5f}, target, 0.5f), target) << "exactly one step away";
    EXPECT_EQ(moveTowards(Vec3{1, 2, 2.75f}, target, 0.5f), target) << "within reach";
    EXPECT_EQ(moveTowards(Vec3::zero(), Vec3{0, 0, 10}, 0.0f), Vec3::zero());
    EXPECT_EQ(moveTowards(Vec3::zero(), Vec3{0, 0, 10}, -2.0f), (Vec3{0, 0, -2}));
    // The step's size exceeds the distance of 1, so a reach test that ignored the sign, as
    // comparing squares would (1 <= 4), would land on the target.
    EXPECT_EQ(moveTowards(Vec3::zero(), Vec3{0, 0, 1}, -2.0f), (Vec3{0, 0, -2})) << "stepping away from near by";
    EXPECT_TRUE(std::isnan(moveTowards(Vec3::zero(), target, std::nanf("")).x));
    EXPECT_TRUE(std::isnan(moveTowards(Vec3{std::nanf(""), 0, 0}, target, 1.0f).x)) << "NaN in, NaN out";
}

TEST(Vec3Test, ClampMagnitudeShortensOnlyLongVectors) {
    EXPECT_EQ(clampMagnitude(Vec3{3, 0, 4}, 10.0f), (Vec3{3, 0, 4}));
    Vec3 clamped = clampMagnitude(Vec3{30, 0, 40}, 5.0f);
    EXPECT_TRUE(approximately(clamped, Vec3{3, 0, 4})) << clamped;
    // A negative limit counts as zero; scaling by it would turn the vector round.
    EXPECT_EQ(clampMagnitude(Vec3{1, 1, 1}, -2.0f), Vec3::zero());
    Vec2 flat = clampMagnitude(Vec2{0, -200}, 90.0f);
    EXPECT_TRUE(approximately(flat, Vec2{0, -90})) << flat;
}

TEST(Vec3Test, NormalizingZeroGivesZero) {
    EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
    // Not exactly zero, but short enough to be treated like zero instead of being scaled up to
    // length 1.
    EXPECT_EQ((Vec3{1e-7f, 0, 0}).normalized(), Vec3::zero());
    EXPECT_EQ(Vec2::zero().normalized(), Vec2::zero());
    EXPECT_FLOAT_EQ((Vec3{0, 3, 4}).normalized().length(), 1.0f);
}

TEST(Vec3Test, AxesFollowYUpZForward) {
    EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
}

TEST(Vec3Test, ApproximatelyToleratesOneHundredThousandth) {
    EXPECT_TRUE(approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.000009f}));
    EXPECT_FALSE(approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.00002f}));
}

}  // namespace
}  // namespace engine

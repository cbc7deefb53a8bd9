#include "engine/core/Quat.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.hpp"

namespace engine {
namespace {

::testing::AssertionResult sameRotation(const Quat& a, const Quat& b) {
    if (approximately(a, b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " and " << b << " are " << angle(a, b) << " degrees apart";
}

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
    if (distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b;
}

// Compares Euler readings as dial positions, where 359.9999 and 0 are neighbours, and checks that
// each reading lies in [0, 360).
::testing::AssertionResult sameDial(const Vec3& read, const Vec3& expected, float tolerance) {
    const float r[] = {read.x, read.y, read.z};
    const float e[] = {expected.x, expected.y, expected.z};
    for (int i = 0; i < 3; ++i) {
        float gap = std::fabs(std::remainder(r[i] - e[i], 360.0f));
        if (r[i] < 0.0f || r[i] >= 360.0f || gap > tolerance)
            return ::testing::AssertionFailure() << "read " << read << ", expected " << expected;
    }
    return ::testing::AssertionSuccess();
}

struct AxisCase {
    Vec3 eulerDegrees;
    Vec3 from;
    Vec3 expected;
};

TEST(QuatTest, EulerTurnsFollowTheEngineAxes) {
    const AxisCase cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},   // positive yaw turns right
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},    // positive pitch looks down
        {{0, 0, 90}, Vec3::right(), Vec3::up()},        // positive roll lifts the right side
        {{0, 180, 0}, Vec3::forward(), Vec3::back()},
        {{38, 10, 0}, Vec3::forward(),
         Vec3{std::sin(10 * kDegToRad) * std::cos(38 * kDegToRad), -std::sin(38 * kDegToRad),
              std::cos(10 * kDegToRad) * std::cos(38 * kDegToRad)}},
    };
    for (const auto& c : cases) EXPECT_TRUE(near(Quat::euler(c.eulerDegrees) * c.from, c.expected)) << c.eulerDegrees;
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
    Quat composed = Quat::euler(0, 200, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, -45);
    EXPECT_TRUE(sameRotation(Quat::euler(30, 200, -45), composed));
    EXPECT_TRUE(sameRotation(Quat::angleAxis(30, Vec3::right()), Quat::euler(30, 0, 0)));
}

TEST(QuatTest, EulerAnglesReadBackInZeroTo360) {
    const Vec3 cases[][2] = {
        {{38, 10, 0}, {38, 10, 0}},     {{40, -10, 0}, {40, 350, 0}}, {{0, 180, 0}, {0, 180, 0}},
        {{-10, 0, 0}, {350, 0, 0}},     {{30, 200, -45}, {30, 200, 315}}, {{0, 0, 0}, {0, 0, 0}},
        {{10, 725, 370}, {10, 5, 10}},  {{89.5f, 20, 5}, {89.5f, 20, 5}},
    };
    for (const auto& c : cases) {
        Vec3 read = Quat::euler(c[0]).eulerAngles();
        EXPECT_TRUE(sameDial(read, c[1], 2e-3f)) << "from " << c[0];
    }
}

TEST(QuatTest, EulerAnglesAtThePolesStillRebuildTheRotation) {
    for (float pitch : {90.0f, -90.0f}) {
        Quat q = Quat::euler(pitch, 30, 20);
        Vec3 read = q.eulerAngles();
        EXPECT_EQ(read.z, 0.0f);
        EXPECT_TRUE(sameRotation(Quat::euler(read), q)) << read;
    }
}

TEST(QuatTest, SpinningAboutLocalZReadsBackWrapped) {
    // A pointer turned about its own z by -400 degrees per second, read back as a dial position.
    Quat q = Quat::identity();
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 90; ++frame) q = q * Quat::euler(0, 0, -400.0f * dt);
    // 1.5 s at -400 degrees per second is -600 degrees, that is 120 on the dial.
    EXPECT_TRUE(sameDial(q.eulerAngles(), Vec3{0, 0, 120}, 0.01f));
}

TEST(QuatTest, SlerpClampsAndTakesTheShortWay) {
    Quat a = Quat::euler(0, 10, 0);
    Quat b = Quat::euler(0, 70, 0);
    EXPECT_EQ(slerp(a, b, 1.0f), b);
    EXPECT_EQ(slerp(a, b, 25.0f), b);  // a large factor times a long frame
    EXPECT_EQ(slerp(a, b, -1.0f), a);
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.25f), Quat::euler(0, 25, 0)));
    // -b is the same rotation; the blend must not swing the long way round.
    EXPECT_TRUE(sameRotation(slerp(a, -b, 0.5f), Quat::euler(0, 40, 0)));
    // From 350 to 10 degrees of yaw passes through 0, not 180.
    EXPECT_TRUE(sameRotation(slerp(Quat::euler(0, 350, 0), Quat::euler(0, 10, 0), 0.5f), Quat::identity()));
}

TEST(QuatTest, RepeatedSlerpConvergesOnTheTarget) {
    Quat current = Quat::identity();
    Quat target = Quat::euler(0, 135, 0);
    for (int step = 0; step < 200; ++step) current = slerp(current, target, 6.0f * 0.02f);
    EXPECT_LT(angle(current, target), 0.01f);
}

TEST(QuatTest, RotateTowardsStepsByTheLimitAndLandsExactly) {
    Quat from = Quat::identity();
    Quat to = Quat::euler(0, 90, 0);
    Quat step = rotateTowards(from, to, 30.0f);
    EXPECT_NEAR(angle(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(angle(step, to), 60.0f, 1e-3f);
    EXPECT_EQ(rotateTowards(from, to, 90.0f), to);
    EXPECT_EQ(rotateTowards(step, to, 61.0f), to);
    EXPECT_EQ(rotateTowards(to, to, 0.0f), to);
    EXPECT_NEAR(angle(rotateTowards(from, to, -10.0f), to), 100.0f, 1e-3f);
}

TEST(QuatTest, AngleBetweenRotations) {
    EXPECT_NEAR(angle(Quat::identity(), Quat::euler(0, 30, 0)), 30.0f, 1e-4f);
    EXPECT_NEAR(angle(Quat::euler(0, 350, 0), Quat::euler(0, 10, 0)), 20.0f, 1e-4f);
    EXPECT_NEAR(angle(Quat::identity(), Quat::euler(0, 180, 0)), 180.0f, 1e-4f);
    EXPECT_EQ(angle(Quat::euler(20, 30, 40), -Quat::euler(20, 30, 40)), 0.0f);
    // Small turns stay precise: a car that turned 0.01 degree has turned.
    EXPECT_NEAR(angle(Quat::identity(), Quat::euler(0.01f, 0, 0)), 0.01f, 1e-5f);
}

TEST(QuatTest, LookRotationFacesTheDirectionWithUpKeptUp) {
    const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -5}, {-3, 0, -3}, {2, 1, 0.5f}, {0.1f, -4, 2}};
    for (const Vec3& dir : directions) {
        Quat q = lookRotation(dir, Quat::identity());
        EXPECT_TRUE(near(q * Vec3::forward(), dir.normalized())) << dir;
        // No roll: the right axis stays level and the up axis leans upwards.
        EXPECT_NEAR((q * Vec3::right()).y, 0.0f, 1e-6f) << dir;
        EXPECT_GT((q * Vec3::up()).y, 0.0f) << dir;
    }
    EXPECT_TRUE(sameRotation(lookRotation(Vec3::back(), Quat::identity()), Quat::euler(0, 180, 0)));
}

TEST(QuatTest, LookRotationOfZeroKeepsTheCurrentRotation) {
    Quat current = Quat::euler(10, 250, 0);
    EXPECT_EQ(lookRotation(Vec3::zero(), current), current);
    EXPECT_EQ(lookRotation(Vec3{1e-7f, 0, 0}, Vec3::up(), current), current);
    // The usual turn towards a target one already stands on keeps the facing.
    EXPECT_EQ(slerp(current, lookRotation(Vec3::zero(), current), 0.4f), current);
}

TEST(QuatTest, LookRotationStraightUpOrDownStillFaces) {
    for (const Vec3& dir : {Vec3::up(), Vec3{0, -2, 0}}) {
        Quat q = lookRotation(dir, Quat::identity());
        EXPECT_TRUE(near(q * Vec3::forward(), dir.normalized())) << dir;
        EXPECT_FALSE(std::isnan(q.w));
    }
    Quat custom = lookRotation(Vec3::forward(), Vec3::right(), Quat::identity());
    EXPECT_TRUE(near(custom * Vec3::up(), Vec3::right()));
}

TEST(QuatTest, InverseUndoesAndComposesAsParentTimesLocal) {
    Quat parent = Quat::euler(0, 90, 0);
    Quat local = Quat::euler(90, 0, 0);
    // The child pitches down in the parent's frame, which faces right: it ends looking down, its
    // up axis along the parent's forward.
    Quat world = parent * local;
    EXPECT_TRUE(near(world * Vec3::forward(), Vec3::down()));
    EXPECT_TRUE(near(world * Vec3::up(), Vec3::right()));
    EXPECT_TRUE(sameRotation(parent.inverse() * world, local));
    EXPECT_EQ((Quat{0, 0, 0, 0}).inverse(), Quat::identity());
}

TEST(QuatTest, FromToRotationAndNormalizationHandleDegenerateInput) {
    EXPECT_TRUE(near(Quat::fromToRotation(Vec3::forward(), Vec3{3, 0, 0}) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(near(Quat::fromToRotation(Vec3::right(), Vec3::left()) * Vec3::right(), Vec3::left()));
    EXPECT_TRUE(near(Quat::fromToRotation(Vec3::up(), Vec3::down()) * Vec3::up(), Vec3::down()));
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
    EXPECT_EQ(Quat::angleAxis(45, Vec3::zero()), Quat::identity());
    EXPECT_EQ((Quat{0, 0, 0, 0}).normalized(), Quat::identity());
    // Zeroing the tilt parts of a look rotation and normalising leaves a pure yaw.
    Quat look = lookRotation(Vec3{1, -1, 1}, Quat::identity());
    Quat yaw = Quat{0, look.y, 0, look.w}.normalized();
    EXPECT_TRUE(sameRotation(yaw, Quat::euler(0, 45, 0)));
}

}  // namespace
}  // namespace engine

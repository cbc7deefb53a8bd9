/*
 * Checks how bodies answer to pushes, drag, gravity, constraints, sleep and changes of parent, and
 * how misuse is reported. The usual pattern is to build the bodies, run one step, set velocities
 * or add forces, run a known number of steps and compare with a value worked out by hand. Pushes
 * wait for the next step and are used up by it, so a lasting push has to be added again before
 * each step. Bodies stand apart from each other so that contacts do not disturb the numbers.
 */
#include <cmath>

#include "PhysicsFixture.hpp"

namespace engine::testing {
namespace {

using Bodies = PhysicsTest;

// Must equal the frame length that the fixture's steps() passes to the engine, since expected
// values below are computed from it.
constexpr float kStep = 0.02f;

TEST_F(Bodies, ForceModesAndMass) {
    struct Case {
        ForceMode mode;
        float mass;
        float velocity;  // after one step of a 10-unit push along x
    };
    // Force and Impulse divide by the mass, the other two modes ignore it; Force and Acceleration
    // also multiply by the step length. For mass 4, Force gives 10 * 0.02 / 4 = 0.05 and Impulse
    // gives 10 / 4 = 2.5.
    const Case cases[] = {
        {ForceMode::Force, 1, 10 * kStep},
        {ForceMode::Force, 4, 10 * kStep / 4},
        {ForceMode::Acceleration, 1, 10 * kStep},
        {ForceMode::Acceleration, 4, 10 * kStep},
        {ForceMode::Impulse, 1, 10},
        {ForceMode::Impulse, 4, 2.5f},
        {ForceMode::VelocityChange, 1, 10},
        {ForceMode::VelocityChange, 4, 10},
    };
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SceneObject& o = ball("Ball", {0, 0, 10.0f * static_cast<float>(i)});
        bodies.push_back(&body(o, false, false, cases[i].mass));
    }
    steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) bodies[i]->addForce({10, 0, 0}, cases[i].mode);
    for (Rigidbody* rb : bodies) EXPECT_EQ(rb->velocity(), Vec3::zero()) << "pushes wait for the next step";
    steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].velocity, 1e-4f);
    }
    // No push is added before this step. Had the earlier one been kept, the first case would go
    // from 0.2 to 0.4.
    steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].velocity, 1e-4f) << "a push lasts one step";
}

TEST_F(Bodies, AnAccelerationEveryStepMovesLightAndHeavyAlike) {
    Rigidbody& light = body(box("Light", {0, 0, 0}), false, false, 1);
    Rigidbody& heavy = body(box("Heavy", {0, 0, 5}), false, false, 50);
    // 50 steps of 0.02 s at 2 units per second squared give 2.0. If the mass counted, the heavy
    // body would reach only 0.04 and the gap of 5 between the two would change.
    for (int i = 0; i < 50; ++i) {
        light.addForce({0, 0, 2}, ForceMode::Acceleration);
        heavy.addForce({0, 0, 2}, ForceMode::Acceleration);
        steps(1);
    }
    EXPECT_NEAR(light.velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(heavy.velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(light.object().position().z, heavy.object().position().z - 5.0f, 1e-3f);
}

TEST_F(Bodies, ExplosionFallsOffToNothingAtTheRadius) {
    struct Case {
        Vec3 at;        // relative to the centre
        float upwards;  // modifier
        Vec3 velocity;  // after an impulse of 100 with radius 10, mass 1
    };
    const float r = 1.0f / std::sqrt(2.0f);
    // The strength falls off in a straight line, 100 * (1 - distance / 10): 80 at 2, 50 at 5, 5 at
    // 9.5 and nothing from 10 on. In the last case the distance is 5, so the strength is 50, split
    // evenly between x and y by the factor r.
    const Case cases[] = {
        {{2, 0, 0}, 0, {80, 0, 0}},
        {{0, 0, -5}, 0, {0, 0, -50}},
        {{9.5f, 0, 0}, 0, {5, 0, 0}},
        {{10, 0, 0}, 0, {0, 0, 0}},
        {{15, 0, 0}, 0, {0, 0, 0}},
        // The centre, lowered by 5, sends the push up at 45°; the fall-off still counts from the centre.
        {{5, 0, 0}, 5, {50 * r, 50 * r, 0}},
    };
    const Vec3 centre{100, 0, 0};
    std::vector<Rigidbody*> bodies;
    // The radius of 0.1 keeps the balls at 9.5 and 10 from overlapping; at the fixture's default
    // of 0.5 they would push each other apart and spoil the velocities.
    for (const Case& c : cases) bodies.push_back(&body(ball("Bill", centre + c.at, 0.1f)));
    steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        bodies[i]->addExplosionForce(100, centre, 10, cases[i].upwards, ForceMode::Impulse);
    steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_LT(distance(bodies[i]->velocity(), cases[i].velocity), 1e-3f) << bodies[i]->velocity();
    }
}

TEST_F(Bodies, ExplosionInForceModeActsForOneStep) {
    Rigidbody& bill = body(ball("Bill", {5, 0, 0}), false, false, 2);
    steps(1);
    bill.addExplosionForce(500, {0, 0, 0}, 250);
    steps(1);
    // The fall-off leaves 500 * 0.98 = 490, which over one step on a mass of 2 gives 490 * 0.02 /
    // 2 = 4.9.
    EXPECT_NEAR(bill.velocity().x, 500 * (1 - 5.0f / 250) * kStep / 2, 1e-4f);
}

TEST_F(Bodies, ConstraintsFreezeWorldAxesUntilFreed) {
    SceneObject& heli = box("Heli", {0, 10, 0});
    Rigidbody& rb = body(heli, false, true);
    rb.constraints = Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotationX | Rigidbody::kFreezeRotationZ;
    steps(1);
    rb.setVelocity({1, 5, 0});
    rb.setAngularVelocity({2, 2, 2});
    // 25 steps are half a second, so the free x axis covers 0.5 at speed 1. The spin about y is
    // only held to a lower bound, which leaves room for some damping.
    steps(25);
    EXPECT_FLOAT_EQ(heli.position().y, 10.0f) << "neither gravity nor velocity moves a frozen axis";
    EXPECT_NEAR(heli.position().x, 0.5f, 1e-3f);
    EXPECT_EQ(rb.velocity().y, 0.0f);
    EXPECT_EQ(rb.angularVelocity().x, 0.0f);
    EXPECT_EQ(rb.angularVelocity().z, 0.0f);
    EXPECT_GT(rb.angularVelocity().y, 1.0f);
    EXPECT_TRUE(approximately(heli.up(), Vec3::up())) << "it only turns about the vertical";

    // Once freed, the body falls from rest, because its y velocity was held at zero: 9.81 * 0.02 *
    // 0.02 * 25 * 26 / 2 is about 1.28, which puts it near 8.7.
    rb.freeAllConstraints();
    steps(25);
    EXPECT_LT(heli.position().y, 9.0f);
}

TEST_F(Bodies, DragAndGravity) {
    Rigidbody& slowed = body(ball("Slowed", {0, 0, 0}));
    slowed.drag = 2.0f;
    Rigidbody& floating = body(ball("Floating", {0, 0, 5}));
    Rigidbody& falling = body(ball("Falling", {0, 0, 10}), false, true);
    steps(1);
    slowed.setVelocity({10, 0, 0});
    steps(50);
    // Each step divides the speed by 1 + drag * step = 1.04, leaving about 1.41 after 50 steps.
    // The exact exponential would leave about 1.35, so the tolerance of 0.01 tells the two apart.
    // The count is 50 and not 51 because the velocity was set after the first step.
    EXPECT_NEAR(slowed.velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * kStep), 50.0f), 0.01f);
    EXPECT_EQ(floating.object().position(), (Vec3{0, 0, 5}));
    // 51 steps of free fall from rest, stepped semi-implicitly: g·h·n and g·h²·n(n+1)/2.
    EXPECT_NEAR(falling.velocity().y, -9.81f * kStep * 51, 1e-3f);
    // About -5.20. Moving by the old velocity before updating it would give n(n-1)/2 instead,
    // about -5.00, and fail.
    EXPECT_NEAR(falling.object().position().y, -9.81f * kStep * kStep * 51 * 52 / 2, 1e-3f);
}

// A push keeps a body awake however slowly it goes; a body left to itself falls asleep once it has
// stayed under its own thresholds for two seconds (0: never).
TEST_F(Bodies, PushedBodiesStayAwakeAndCoastingOnesSleepByTheirThresholds) {
    // Adds its push again on every fixed update, since one push lasts a single step. The body
    // pointer must be set before the first step runs.
    struct Creep : Component {
        Rigidbody* body = nullptr;
        void fixedUpdate() override { body->addForce({0.1f, 0, 0}, ForceMode::Acceleration); }
    };
    Rigidbody& pushed = body(box("Pushed", {0, 0, 0}));
    pushed.object().addComponent<Creep>().body = &pushed;
    Rigidbody& coasting = body(box("Coasting", {0, 0, 5}));
    Rigidbody& gliding = body(box("Gliding", {0, 0, 10}));
    // Gliding and coasting move at the same 0.5, but here the limit lies below that speed, so the
    // two-second count never starts and the body covers 0.5 * 5 = 2.5.
    gliding.sleepVelocity = 0.05f;
    gliding.sleepAngularVelocity = 0.05f;
    Rigidbody& restless = body(box("Restless", {0, 0, 15}));
    // This body stands still throughout, so only the zero threshold keeps it awake.
    restless.sleepVelocity = 0.0f;
    steps(1);
    coasting.setVelocity({0.5f, 0, 0});
    gliding.setVelocity({0.5f, 0, 0});
    steps(250);
    EXPECT_FALSE(pushed.isSleeping());
    EXPECT_NEAR(pushed.velocity().x, 0.5f, 0.01f) << "never above 0.8 m/s, yet never stopped";
    EXPECT_NEAR(pushed.object().position().x, 0.5f * 0.1f * 5 * 5, 0.05f);
    EXPECT_TRUE(coasting.isSleeping());
    EXPECT_EQ(coasting.velocity(), Vec3::zero());
    EXPECT_NEAR(coasting.object().position().x, 1.0f, 0.1f) << "it came to rest after two seconds under 0.8 m/s";
    EXPECT_FALSE(gliding.isSleeping());
    EXPECT_NEAR(gliding.object().position().x, 2.5f, 0.05f);
    EXPECT_FALSE(restless.isSleeping());
}

TEST_F(Bodies, CollidersFollowTheHierarchyIntoAndOutOfBodies) {
    SceneObject& officer = box("Officer", {0, 0, 0});
    Rigidbody& rb = body(officer);
    SceneObject& cuffed = ball("Cuffed", {5, 0, 0}, 0.5f);
    steps(1);
    EXPECT_EQ(world->bodyOf(cuffed), nullptr);
    EXPECT_EQ(cuffed.getComponent<SphereCollider>()->attachedRigidbody(), nullptr);

    cuffed.setParent(&officer);  // stacked on the officer: now part of his body
    steps(1);
    EXPECT_EQ(cuffed.getComponent<SphereCollider>()->attachedRigidbody(), &rb);
    // Ten steps at speed 10 carry the officer 2 units along z. The ray follows his z but looks at
    // x = 5, where the ball is only if it moved along with him.
    rb.setVelocity({0, 0, 10});
    steps(10);
    auto hit = world->raycast({5, 10, officer.position().z}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &cuffed) << "the part moved with the body";

    cuffed.detach();  // jailed: static again, left where it was
    // The officer keeps his velocity, so a ball still tied to him would drift away from this spot.
    // The ray afterwards checks that the collider stayed there as well as the object.
    Vec3 leftAt = cuffed.position();
    steps(10);
    EXPECT_EQ(cuffed.position(), leftAt);
    hit = world->raycast(leftAt + Vec3{0, 10, 0}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &cuffed);
}

TEST_F(Bodies, MisuseIsLoggedOnceAndIgnored) {
    LogCapture log;
    Rigidbody& parked = body(box("Parked", {0, 0, 0}), true);
    Rigidbody& heavy = body(box("Heavy", {5, 0, 0}));
    heavy.mass = -3.0f;
    heavy.sleepVelocity = -1.0f;
    steps(1);
    parked.addForce({1, 0, 0});
    parked.addForce({1, 0, 0});
    heavy.addForce({NAN, 0, 0});
    heavy.addExplosionForce(10, {0, 0, 0}, -1);
    // The bad settings and calls have now been through several steps, yet each message must appear
    // once. The zero velocity also rules out that the NaN got through, as NaN equals nothing.
    steps(2);
    EXPECT_EQ(log.count("addForce on a kinematic body has no effect"), 1);
    EXPECT_EQ(log.count("mass must be positive"), 1);
    EXPECT_EQ(log.count("sleepVelocity must not be negative"), 1);
    EXPECT_EQ(log.count("got a value that is not finite"), 1);
    EXPECT_EQ(log.count("radius must not be negative"), 1);
    EXPECT_EQ(heavy.velocity(), Vec3::zero());
    EXPECT_TRUE(log.contains("/Heavy")) << "messages name the object";
}

}  // namespace
}  // namespace engine::testing

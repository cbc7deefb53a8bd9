/*
 * Runs small physics scenes step by step and checks which contacts are reported, to whom and with
 * what details, and how kinematic and dynamic bodies move. A test places colliders, gives some of
 * them bodies and attaches labelled probes, then steps the world. The probes write into one shared
 * journal, from which of() picks the entries of a single label. A probe hears only what happens in
 * steps after it was attached, so the order of setup and stepping matters.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.hpp"

namespace engine::testing {
namespace {

using Contacts = PhysicsTest;

bool near(const Vec3& a, const Vec3& b, float tolerance) { return distance(a, b) <= tolerance; }

TEST_F(Contacts, ALandingReportsHitThenTouchesThenLeaveWithTheFirstPoint) {
    SceneObject& ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Probe& g = probe(ground, "ground");
    // The new reference hides the fixture's helper of the same name, even in its own initializer,
    // so the call needs `this->`.
    SceneObject& ball = this->ball("Ball", {1, 2, 0});
    Rigidbody& rb = body(ball, false, true);
    Probe& b = probe(ball, "ball");
    steps(40);
    Journal seen = of("ball");
    // Falling 1.5 m takes about 0.55 s, some 28 steps of 0.02 s. That leaves around 12 steps in
    // contact, each with one entry.
    ASSERT_GE(seen.size(), 10u);
    EXPECT_EQ(seen.front(), "ball.hit(Ground)");
    // Every entry after the hit must be a touch. The cast makes both sides signed, as std::count
    // returns a signed number.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ball.touch(Ground)"), static_cast<long>(seen.size()) - 1);
    // The entries differ in label and in the object they name, so the two sides are compared by
    // their phases alone.
    EXPECT_EQ(phases(of("ground")), phases(seen));

    // What each side learns about the other at the first contact.
    const Collision& toBall = b.contacts.front();
    EXPECT_EQ(toBall.object, &ground);
    EXPECT_EQ(toBall.collider, ground.getComponent<BoxCollider>());
    EXPECT_EQ(toBall.rigidbody, nullptr);
    // The normal points towards the side that receives the report: up for the ball, down for the
    // ground further on.
    EXPECT_TRUE(near(toBall.normal, Vec3::up(), 1e-3f)) << toBall.normal;
    EXPECT_NEAR(toBall.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(toBall.point.x, 1.0f, 0.05f);
    // It fell 1.5 m: it met the ground at about sqrt(2·g·1.5) = 5.4 m/s, seen from the ground as coming down.
    EXPECT_NEAR(toBall.relativeVelocity.y, 5.4f, 0.4f);
    const Collision& toGround = g.contacts.front();
    EXPECT_EQ(toGround.object, &ball);
    EXPECT_EQ(toGround.rigidbody, &rb);
    EXPECT_TRUE(near(toGround.normal, Vec3::down(), 1e-3f)) << toGround.normal;
    // The relative velocity is the other side's less one's own, so the ball reads 0 - (-5.4) = 5.4
    // and the ground reads -5.4.
    EXPECT_NEAR(toGround.relativeVelocity.y, -5.4f, 0.4f);

    // Empties the journal, so that the comparison below sees the leave entries alone.
    take();
    rb.setPosition({1, 5, 0});
    steps(1);
    EXPECT_EQ(journal, (Journal{"ground.leave(Ball)", "ball.leave(Ground)"}));
}

// Contacts need a dynamic body on at least one side; kinematic and static colliders pass through each
// other in silence (triggers are another matter).
TEST_F(Contacts, ContactsNeedADynamicBodyOnOneSide) {
    struct Case {
        const char* what;
        bool moverKinematic;
        int fixedKind;  // 0 static, 1 kinematic body, 2 dynamic body
        bool heard;
    };
    const Case cases[] = {
        {"dynamic into static", false, 0, true},      {"dynamic into kinematic", false, 1, true},
        {"dynamic into dynamic", false, 2, true},     {"kinematic into static", true, 0, false},
        {"kinematic into kinematic", true, 1, false}, {"kinematic into dynamic", true, 2, true},
    };
    std::vector<SceneObject*> movers;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The pairs stand 30 m apart, so no mover can meet the box of another case.
        Vec3 at{30.0f * static_cast<float>(i), 0, 0};
        SceneObject& fixed = box("Fixed", at, {2, 2, 2});
        // Kind 0 gets no body and stays static. For the others the flag is true for kind 1,
        // kinematic, and false for kind 2, dynamic.
        if (cases[i].fixedKind > 0) body(fixed, cases[i].fixedKind == 1);
        probe(fixed, label('f', i));
        SceneObject& mover = ball("Mover", at + Vec3{-5, 0, 0});
        body(mover, cases[i].moverKinematic);
        movers.push_back(&mover);
    }
    // One step with the movers still 5 m away, so that each contact starts through the move that
    // follows.
    steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The box face is at -1 and the ball has a radius of 0.5, so a centre at -1.3 overlaps the
        // box by 0.2 m.
        Vec3 touching{30.0f * static_cast<float>(i) - 1.3f, 0, 0};
        Rigidbody& rb = *movers[i]->getComponent<Rigidbody>();
        if (rb.isKinematic)
            rb.movePosition(touching);
        else
            rb.setPosition(touching);
    }
    steps(2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        Journal seen = of(label('f', i));
        if (cases[i].heard) {
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.front(), label('f', i) + ".hit(Mover)");
        } else {
            // The message is built only when the expectation fails, so front() is never called on
            // an empty journal.
            EXPECT_TRUE(seen.empty()) << seen.front();
        }
    }
}

TEST_F(Contacts, KinematicSwitchingStopsAndReleasesTheBody) {
    SceneObject& ball = this->ball("Ball", {0, 10, 0});
    Rigidbody& rb = body(ball, false, true);
    steps(50);
    // This is the height reached and not the distance fallen: about 5.1 after one second from y =
    // 10.
    float fallen = ball.position().y;
    EXPECT_LT(fallen, 6.0f);

    rb.isKinematic = true;
    steps(25);
    EXPECT_FLOAT_EQ(ball.position().y, fallen) << "a kinematic body feels no gravity";
    EXPECT_EQ(rb.velocity(), Vec3::zero());
    rb.movePosition({3, fallen, 0});
    steps(1);
    EXPECT_TRUE(near(ball.position(), {3, fallen, 0}, 1e-5f)) << "game code moves it";

    rb.isKinematic = false;
    steps(50);
    EXPECT_LT(ball.position().y, fallen - 4.0f) << "dynamic again, it falls from rest";
    // One second from rest falls about 4.9 m. Had the body kept its earlier speed of nearly 10
    // m/s, it would have dropped almost 15 m.
    EXPECT_GT(ball.position().y, fallen - 6.0f) << "from rest, not with the speed it had before";
    EXPECT_NEAR(ball.position().x, 3.0f, 1e-4f);
}

TEST_F(Contacts, AKinematicMoverPushesADynamicBodyAside) {
    SceneObject& crate = box("Crate", {0, 0, 0});
    Rigidbody& crateBody = body(crate);
    SceneObject& pusher = box("Pusher", {-2, 0, 0});
    Rigidbody& pusherBody = body(pusher, true);
    for (int i = 1; i <= 20; ++i) {
        // 0.1 m per step of 0.02 s is 5 m/s. The last step sends the pusher to x = 0, where the
        // crate began, so the crate has to give way.
        pusherBody.movePosition({-2.0f + 0.1f * static_cast<float>(i), 0, 0});
        steps(1);
    }
    EXPECT_GT(crate.position().x, 0.5f);
    EXPECT_GT(crateBody.velocity().x, 1.0f) << "pushed along at about the pusher's 5 m/s";
    EXPECT_NEAR(pusher.position().x, 0.0f, 1e-4f) << "the pusher itself goes exactly where it is sent";
}

TEST_F(Contacts, TheTouchingColliderOfABodyIsNamedAndItsBodyHearsToo) {
    SceneObject& ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Probe& g = probe(ground, "ground");
    SceneObject& car = object("Car", {0, 1, 0});
    Rigidbody& rb = body(car, false, true);
    probe(car, "car");
    box("Roof", {0, 2.0f, 0}, {1, 0.2f, 1}, false, &car);  // the body's first part, yet not the one that lands
    // The wheel's lowest point is at y = 0.2, well below the roof, so it lands first after a short
    // drop.
    SceneObject& wheel = ball("Wheel", {0, 0.6f, 2}, 0.4f, false, &car);
    steps(30);
    ASSERT_FALSE(of("car").empty());
    // The car's own object has no collider. It hears the contact because the body that the wheel
    // belongs to sits on it.
    EXPECT_EQ(of("car").front(), "car.hit(Ground)");
    ASSERT_FALSE(g.contacts.empty());
    EXPECT_EQ(g.contacts.front().collider, wheel.getComponent<SphereCollider>())
        << "the part that touched, not the roof";
    EXPECT_EQ(g.contacts.front().object, &wheel);
    EXPECT_EQ(g.contacts.front().rigidbody, &rb);
}

// Only contacts with a listener on either side are tracked: on the touching collider's object, on its
// body's object, or on the other side. A listener that comes later hears the contact begin.
TEST_F(Contacts, OnlyContactsSomeoneListensToAreTracked) {
    enum class Ear { None, Part, Body, Ground };
    const struct {
        const char* what;
        Ear ear;
    } cases[] = {{"nobody listens", Ear::None},
                 {"the touching part listens", Ear::Part},
                 {"the body's object listens", Ear::Body},
                 {"the ground listens", Ear::Ground}};
    std::vector<SceneObject*> parts;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Vec3 at{30.0f * static_cast<float>(i), 0, 0};
        SceneObject& ground = box("Ground", at + Vec3{0, -0.5f, 0}, {4, 1, 4});
        SceneObject& car = object("Car", at + Vec3{0, 1, 0});
        body(car, false, true);
        SceneObject& wheel = ball("Wheel", at + Vec3{0, 1, 0}, 0.5f, false, &car);
        parts.push_back(&wheel);
        SceneObject* ear = cases[i].ear == Ear::Part     ? &wheel
                           : cases[i].ear == Ear::Body   ? &car
                           : cases[i].ear == Ear::Ground ? &ground
                                                         : nullptr;
        // The first case leaves `ear` null, so no probe is attached and its contact with the
        // ground goes untracked.
        if (ear) probe(*ear, label('c', i));
    }
    // A silent volume around the first wheel: trigger pairs are tracked whoever listens.
    box("Zone", {0, 1.6f, 0}, {2, 2, 2}, true);
    steps(40);
    // Starts at 1 because the first case has no probe and therefore no entries to read.
    for (std::size_t i = 1; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        Journal seen = of(label('c', i));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(phases(seen).front(), "hit");
    }
    // The volume spans y 0.6..2.6. The resting wheel reaches from 0 to 1, so it stays inside,
    // while the ground's top at 0 stays outside and adds no pair.
    EXPECT_EQ(world->pairCount(), 4u) << "three listened contacts and the volume's pair";

    // The wheel has been lying on the ground for some time. The new probe makes that contact
    // tracked, so it opens with a hit, whereas the volume's pair is already at stay.
    probe(*parts[0], "late");
    steps(2);
    // The contact begins for it; the volume's pair went on all along.
    EXPECT_EQ(of("late"), (Journal{"late.hit(Ground)", "late.stay(Zone)", "late.touch(Ground)", "late.stay(Zone)"}));
    EXPECT_EQ(world->pairCount(), 5u);
}

TEST_F(Contacts, ADynamicBodyMovedByItsTransformKeepsFalling) {
    // The officer: dynamic, yet walked by game code each step.
    struct Walker : Component {
        // Starting from the current position keeps the height that the physics reached and changes
        // only x, by 0.1 m per step or 5 m in 50 steps.
        void fixedUpdate() override { object().setPosition(object().position() + Vec3{0.1f, 0, 0}); }
    };
    SceneObject& officer = ball("Officer", {0, 0, 0});
    body(officer, false, true);
    officer.addComponent<Walker>();
    steps(50);
    EXPECT_NEAR(officer.position().x, 5.0f, 1e-3f);
    // A free fall of one second is about 4.9 m. If each move reset the velocity, a step would add
    // only some 0.004 m and the officer would sink about 0.2 m in all.
    EXPECT_LT(officer.position().y, -4.0f) << "teleports keep the body's velocity, so gravity still acts";
}

}  // namespace
}  // namespace engine::testing

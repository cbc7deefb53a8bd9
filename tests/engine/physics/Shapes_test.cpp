/*
 * Checks collider geometry through what the physics world reports: downward rays measure where a
 * surface lies, and probes keep journals of the contacts they hear. The ray tests build objects
 * with the fixture's helpers and compare the hit distance with 10 minus the expected height of the
 * surface. A change to a collider or transform comes before the step or syncTransforms call that
 * makes the world take it up, so that order matters when a test is extended.
 */
#include "PhysicsFixture.hpp"

namespace engine::testing {
namespace {

using Shapes = PhysicsTest;

// Each shape stands at its own x; a ray straight down from y = 10 finds its top.
TEST_F(Shapes, SizesCentresAndWorldScaleShapeWhatRaysHit) {
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> make;
        Vec3 scale;
        // The height of the surface in the world, so a hit is expected at distance 10 - top.
        float top;
    };
    const Case cases[] = {
        {"box, squashed by scale",
         [](SceneObject& o) {
             // Half of height 4 times the y scale 0.5 puts the top at 1.0; ignoring the scale
             // would give 2.0.
             o.addComponent<BoxCollider>().size = {2, 4, 2};
         },
         {1, 0.5f, 1},
         1.0f},
        {"box with a centre",
         [](SceneObject& o) {
             o.addComponent<BoxCollider>().center = {0, 1, 0};
         },
         {1, 1, 1},
         1.5f},
        {"sphere, largest scale axis", [](SceneObject& o) { o.addComponent<SphereCollider>(); }, {3, 1, 1}, 1.5f},
        {"upright capsule", [](SceneObject& o) { o.addComponent<CapsuleCollider>().height = 3; }, {1, 1, 1}, 1.5f},
        {"capsule along x",
         [](SceneObject& o) {
             auto& c = o.addComponent<CapsuleCollider>();
             // Lying down, the same capsule is only as high as its radius, 0.5, where the upright
             // one reaches half its height, 1.5.
             c.height = 3;
             c.direction = 0;
         },
         {1, 1, 1},
         0.5f},
        {"triangle ground",
         [](SceneObject& o) {
             o.addComponent<MeshCollider>().setTriangles(
                 {{-1, 0.25f, -1}, {1, 0.25f, -1}, {1, 0.25f, 1}, {-1, 0.25f, 1}}, {0, 1, 2, 0, 2, 3});
         },
         {1, 1, 1},
         0.25f},
        {"box set, scaled",
         [](SceneObject& o) {
             // The box spans y from 0 to 1 locally; scale 2 must stretch its offset as well as its
             // size to bring the top to 2.0.
             o.addComponent<MeshCollider>().addBox({0, 0.5f, 0}, {1, 1, 1});
         },
         {2, 2, 2},
         2.0f},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SceneObject& o = object(cases[i].what, {10.0f * static_cast<float>(i), 0, 0});
        o.setLocalScale(cases[i].scale);
        cases[i].make(o);
    }
    steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        auto hit = world->raycast({10.0f * static_cast<float>(i), 10, 0}, Vec3::down());
        ASSERT_TRUE(hit);
        // Proves the ray met its own shape and not a neighbour 10 m away.
        EXPECT_EQ(hit->object->name(), cases[i].what);
        EXPECT_NEAR(hit->distance, 10.0f - cases[i].top, 2e-3f);
    }
}

TEST_F(Shapes, ChangesAtRunTimeRebuildTheShape) {
    SceneObject& pad = box("Pad", {0, 0, 0});
    steps(1);
    // Top at 3, so the ray travels 7.
    pad.getComponent<BoxCollider>()->size = {1, 6, 1};
    steps(1);
    EXPECT_NEAR(world->raycast({0, 10, 0}, Vec3::down())->distance, 7.0f, 2e-3f);
    // The scale multiplies the size set above: 6 * 2 / 2 = 6, leaving a distance of 4.
    pad.setLocalScale({1, 2, 1});
    steps(1);
    EXPECT_NEAR(world->raycast({0, 10, 0}, Vec3::down())->distance, 4.0f, 2e-3f);
}

// A body's only part may sit on the body's origin or away from it, and move between the two.
TEST_F(Shapes, ABodysOnlyPartMovesOnAndOffTheBodysOrigin) {
    SceneObject& car = object("Car", {0, 0, 0});
    Rigidbody& rb = body(car);
    SceneObject& part = ball("Part", {2, 0, 0}, 0.5f, false, &car);
    auto topAt = [this](float x, float z) {
        // Takes up moved transforms and edited colliders without running a step. A miss gives -1,
        // which no real distance can equal.
        world->syncTransforms();
        auto hit = world->raycast({x, 10, z}, Vec3::down());
        return hit ? hit->distance : -1.0f;
    };
    steps(1);
    EXPECT_NEAR(topAt(2, 0), 9.5f, 2e-3f);
    part.setLocalPosition(Vec3::zero());
    EXPECT_NEAR(topAt(0, 0), 9.5f, 2e-3f);
    EXPECT_EQ(topAt(2, 0), -1.0f);
    // Moves the shape off the origin through the collider's centre this time, with the object
    // itself left in place.
    part.getComponent<SphereCollider>()->center = {0, 0, 3};
    EXPECT_NEAR(topAt(0, 3), 9.5f, 2e-3f);
    part.getComponent<SphereCollider>()->center = Vec3::zero();
    EXPECT_NEAR(topAt(0, 0), 9.5f, 2e-3f);
    // Either way the body turns about its object's origin.
    part.setLocalPosition({0, 0, 2});
    // A quarter turn about y carries local (0, 0, 2) to (2, 0, 0), which is where the next ray
    // looks.
    rb.setRotation(Quat::euler({0, 90, 0}));
    EXPECT_NEAR(topAt(2, 0), 9.5f, 2e-3f);
}

TEST_F(Shapes, ABodyComesToRestOnTriangleGround) {
    SceneObject& ground = object("Ground", {0, 0, 0});
    ground.addComponent<MeshCollider>().setTriangles({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                     {0, 2, 1, 0, 3, 2});
    probe(ground, "ground");
    SceneObject& crate = box("Crate", {0, 3, 0});
    body(crate, false, true);
    steps(150);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
    ASSERT_FALSE(of("ground").empty());
    EXPECT_EQ(of("ground").front(), "ground.hit(Crate)");
}

TEST_F(Shapes, ATriggerFindsTheBoxItTouchesInALargeTurnedBoxSet) {
    // Twenty boxes 3 m apart along local x; the set is turned a quarter about up, so they run along -z.
    SceneObject& district = object("District", {100, 0, 0});
    district.setRotation(Quat::angleAxis(90, Vec3::up()));
    auto& set = district.addComponent<MeshCollider>();
    for (int i = 0; i < 20; ++i) set.addBox({3.0f * static_cast<float>(i), 0, 0}, {1, 1, 1});
    probe(district, "district");
    SceneObject& sensor = ball("Sensor", {100, 0, 10}, 0.4f, true);
    // Boxes 15 and 16 stand at z = -45 and -48. At -46.5 the sensor spans -46.9 to -46.1, inside
    // the gap from -47.5 to -45.5. A set treated as one big volume would report a stay there
    // instead of an exit.
    const Vec3 route[] = {{100, 0, -45}, {100, 0, -46.5f}, {100, 0, -48}, {100, 0, -100}};
    for (const Vec3& at : route) {
        sensor.setPosition(at);
        steps(1);
    }
    EXPECT_EQ(phases(of("district")), (Journal{"enter", "exit", "enter", "exit"}));
}

TEST_F(Shapes, BadContentIsClampedAndWarnedAboutOnce) {
    LogCapture log;
    SceneObject& orb = ball("Orb", {0, 0, 0}, -1.0f);
    SceneObject& car = box("Car", {5, 0, 0});
    body(car);
    object("Road", {5, 0, 0}, &car).addComponent<MeshCollider>().addBox({0, 0, 0}, {1, 1, 1});
    // More than one step, so that a warning repeated each step would push the counts below past 1.
    steps(3);
    EXPECT_EQ(log.count("SphereCollider on /Orb: radius must be positive"), 1);
    EXPECT_EQ(log.count("MeshCollider on /Car/Road is static level geometry"), 1);
    EXPECT_TRUE(world->raycast({0, 10, 0}, Vec3::down())) << "the orb still exists, at the smallest size";
    EXPECT_EQ(world->raycast({0, 10, 0}, Vec3::down())->object, &orb);
}

}  // namespace
}  // namespace engine::testing

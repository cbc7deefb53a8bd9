/*
 * Checks what rays and segments find in the physics world, and how soon changes to the scene show
 * up in the answers. The tests start from the same row of three boxes along x, already stepped
 * into the world, and compare the object and distance of a hit with values worked out from the box
 * sizes. Edits to the scene reach the queries through a step or syncTransforms, so the order is
 * build, change, step, then cast. Disabling a collider is the exception, as it needs no step.
 */
#include "engine/core/SegmentCaster.hpp"

#include "PhysicsFixture.hpp"

namespace engine::testing {
namespace {

// Along +x from the origin: a trigger at 3, a solid box at 6 on layer 0, one at 9 on layer 8.
class Queries : public PhysicsTest {
protected:
    // The step at the end brings the new colliders into the world, which queries rely on. The
    // boxes are one unit wide, so their faces towards the origin lie at 2.5, 5.5 and 8.5.
    Queries() {
        box("Volume", {3, 0, 0}, {1, 1, 1}, true);
        box("Near", {6, 0, 0});
        box("Far", {9, 0, 0}).setLayer(8);
        steps(1);
    }
};

TEST_F(Queries, ARayHitsTheNearestSolidPastTriggers) {
    // The direction has length 2, yet the expected distance is 5.5 and not 2.75: distances come in
    // world units whatever the length of the vector. The trigger's face at 2.5 is nearer and must
    // be passed over.
    auto hit = world->raycast({0, 0, 0}, {2, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Near");
    EXPECT_EQ(hit->collider, hit->object->getComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    EXPECT_LT(distance(hit->point, {5.5f, 0, 0}), 1e-3f);
    EXPECT_LT(distance(hit->normal, {-1, 0, 0}), 1e-3f);
}

TEST_F(Queries, MasksDistancesAndMisses) {
    struct Case {
        const char* what;
        Vec3 direction;
        float maxDistance;
        std::uint32_t mask;
        const char* hit;  // null: nothing
    };
    // The near face at 5.5 decides the two length cases: 5 stops short of it and 5.6 just reaches
    // it. A mask holds one bit per layer, so 1u << 8 leaves out the near box on layer 0, and 0
    // leaves out everything. The last case also passes an infinite length, which must be accepted.
    const Case cases[] = {
        {"layer 8 only skips the near box", {1, 0, 0}, 100, 1u << 8, "Far"},
        {"too short", {1, 0, 0}, 5, kAllLayers, nullptr},
        {"just long enough", {1, 0, 0}, 5.6f, kAllLayers, "Near"},
        {"empty mask", {1, 0, 0}, 100, 0, nullptr},
        {"the other way: nothing there", {-1, 0, 0}, std::numeric_limits<float>::infinity(), kAllLayers, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = world->raycast({0, 0, 0}, c.direction, c.maxDistance, c.mask);
        if (!c.hit) {
            // The streamed message is evaluated only when the check fails, that is, when there is
            // a hit to take the name from.
            EXPECT_FALSE(hit) << hit->object->name();
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object->name(), c.hit);
        }
    }
}

TEST_F(Queries, AZeroDirectionWarnsAndHitsNothing) {
    // The capture has to exist before the call whose warning it collects.
    LogCapture log;
    EXPECT_FALSE(world->raycast({0, 0, 0}, Vec3::zero()));
    EXPECT_TRUE(log.contains("direction is zero"));
}

TEST_F(Queries, SegmentsAreProjectilePaths) {
    EXPECT_FALSE(world->castSegment({0, 0, 0}, {5, 0, 0})) << "a segment that ends before the box";
    auto hit = world->castSegment({0, 0, 0}, {7, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Near");
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    EXPECT_FALSE(world->castSegment({3, 0, 0}, {3.2f, 0, 0})) << "inside a trigger only";

    // Effects find the same query as a service, without depending on physics.
    auto viaService = engine.get<SegmentCaster>().castSegment({0, 0, 0}, {7, 0, 0});
    ASSERT_TRUE(viaService);
    EXPECT_EQ(viaService->object, hit->object);
    EXPECT_NEAR(viaService->distance, 5.5f, 1e-3f);
}

TEST_F(Queries, CollidersLeaveQueriesAtOnceAndJoinAtTheNextStep) {
    SceneObject& near = *scene().findByPath("Near");
    near.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(world->raycast({0, 0, 0}, {1, 0, 0})->object->name(), "Far") << "no step needed to leave";
    near.getComponent<BoxCollider>()->setEnabled(true);
    // Enabled again but not yet back in the world, so the ray still goes through to the far box.
    EXPECT_EQ(world->raycast({0, 0, 0}, {1, 0, 0})->object->name(), "Far");
    world->syncTransforms();
    EXPECT_EQ(world->raycast({0, 0, 0}, {1, 0, 0})->object->name(), "Near") << "syncTransforms brings it in now";
}

// The world reads again only objects changed since its last look, so every change that moves a
// collider, the object's own or an ancestor's, must still reach it by the next step.
TEST_F(Queries, ChangesAboveACollidersObjectReachTheWorld) {
    struct Case {
        const char* what;
        std::function<SceneObject&(const Vec3& at)> make;  // returns the object the change acts on
        std::function<void(SceneObject&)> change;
        Vec3 rayFrom;  // relative to the case's origin, straight down
        float distance;
        std::uint32_t mask = kAllLayers;
    };
    // Rays start at height 10, so 9.5 means the top of a unit box, 10 - 0.5. The doubled holder
    // turns the wheel's radius of 0.5 into 1, hence 9.0. Turning the arm by -90 degrees about y
    // swings the hook from 2 along x to 2 along z, where its ray looks.
    const Case cases[] = {
        {"a static collider's parent moves",
         [this](const Vec3& at) -> SceneObject& {
             SceneObject& shop = object("Shop", at);
             box("Wall", at, {1, 1, 1}, false, &shop);
             return shop;
         },
         [](SceneObject& shop) { shop.setPosition(shop.position() + Vec3{3, 0, 0}); }, {3, 10, 0}, 9.5f},
        {"a body's parent grows",
         [this](const Vec3& at) -> SceneObject& {
             SceneObject& holder = object("Holder", at);
             SceneObject& car = object("Car", at, &holder);
             body(car);
             ball("Wheel", at, 0.5f, false, &car);
             return holder;
         },
         [](SceneObject& holder) { holder.setLocalScale({2, 2, 2}); }, {0, 10, 0}, 9.0f},
        {"a part's middle object turns",
         [this](const Vec3& at) -> SceneObject& {
             SceneObject& car = object("Car", at);
             body(car);
             SceneObject& arm = object("Arm", at, &car);
             box("Hook", at + Vec3{2, 0, 0}, {1, 1, 1}, false, &arm);
             return arm;
         },
         [](SceneObject& arm) { arm.setLocalEulerAngles({0, -90, 0}); }, {0, 10, 2}, 9.5f},
        {"a sleeping body is carried off by its object",
         [this](const Vec3& at) -> SceneObject& {
             SceneObject& crate = box("Crate", at);
             body(crate);
             return crate;
         },
         [](SceneObject& crate) {
             EXPECT_TRUE(crate.getComponent<Rigidbody>()->isSleeping());
             crate.setPosition(crate.position() + Vec3{0, 0, 4});
         },
         {0, 10, 4}, 9.5f},
        {"a collider's layer changes",
         [this](const Vec3& at) -> SceneObject& { return box("Sign", at); },
         [](SceneObject& sign) { sign.setLayer(6); }, {0, 10, 0}, 9.5f, 1u << 6},
    };
    std::vector<SceneObject*> changed;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        changed.push_back(&cases[i].make({40.0f * static_cast<float>(i), 0, 0}));
    steps(150);  // long enough for bodies left alone to fall asleep
    // All changes come before one single step, so a change the world overlooks cannot be picked up
    // later and shows as a missed ray or a wrong distance.
    for (std::size_t i = 0; i < std::size(cases); ++i) cases[i].change(*changed[i]);
    steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        auto hit = world->raycast(Vec3{40.0f * static_cast<float>(i), 0, 0} + cases[i].rayFrom, Vec3::down(), 100,
                                  cases[i].mask);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, cases[i].distance, 2e-3f);
    }
}

TEST_F(Queries, RaysFindTheColliderOfABodyAndWhereTheStepLeftIt) {
    SceneObject& car = box("Car", {0, 0, 20}, {2, 1, 4});
    Rigidbody& rb = body(car);
    SceneObject& turret = box("Turret", {0, 1, 20}, {1, 1, 1}, false, &car);
    turret.setLayer(8);
    steps(1);
    rb.setVelocity({10, 0, 0});
    steps(10);  // two metres along x
    auto hit = world->raycast({2, 10, 20}, Vec3::down());
    // The turret's top is at 1 + 0.5 = 1.5, so a ray from height 10 travels 8.5 to it.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &turret);
    EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);
    // The turret covers z from 19.5 to 20.5 and the car from 18 to 22, so at 21.5 only the car
    // lies below.
    hit = world->raycast({2, 10, 21.5f}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &car);
    // Each part keeps its own object's layer.
    hit = world->raycast({2, 10, 20}, Vec3::down(), 100, 1u << 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &car);
    // With the turret's layer masked out, the ray goes on to the car's own top at 0.5.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing

// The walkable mesh as the scene's boxes shape it: where surfaces lie in the world, what obstacles
// carve, how settings change it, and how switching boxes on and off later patches it.
#include "NavFixture.hpp"

namespace engine::testing {
namespace {

using NavMesh = NavTest;

// The probe points are picked so that a lost transform shows. With the turn left out the plane
// would cover x 90..110 and z -4..4: (108, 0, 0) would then be on it and (100, 0, 8.5) off it, the
// reverse of what is expected.
TEST_F(NavMesh, SurfacesLieWhereTheirWorldTransformPutsThem) {
    // A 10 x 4 plane under a parent turned a quarter about up and scaled by 2: it covers x 96..104
    // and z -10..10 in the world.
    SceneObject& parent = scene().createObject("District");
    parent.setPosition({100, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 1, 2});
    box<NavSurface>("Street", {0, 0, 0}, {10, 0, 4}, true, &parent);
    struct Case {
        Vec3 p;
        bool onMesh;
    };
    for (Case c : {Case{{100, 0, 0}, true}, Case{{100, 0, 8.5f}, true}, Case{{102.5f, 0, -8}, true},
                   Case{{108, 0, 0}, false}, Case{{100, 0, 12}, false}}) {
        SCOPED_TRACE(c.p);
        Vec3 nearest;
        // A point near the mesh is found for the outside cases too, so success alone says nothing.
        // Only the flat distance in the next check tells on from off.
        ASSERT_TRUE(world().nearestPoint(c.p, nearest));
        EXPECT_EQ(flatDistance(nearest, c.p) < 0.01f, c.onMesh) << nearest;
        EXPECT_NEAR(nearest.y, 0.0f, 0.01f) << "ground at y = 0 comes out at its true height";
    }
}

TEST_F(NavMesh, ObstaclesCarveTheGroundUnderThemAndLeaveNoRoofToStandOn) {
    ground({0, 0, 0}, {40, 0, 40});
    wall("Bank", {0, 0, 0}, {4, 3, 4});
    // The last probe sits at roof height, 3 m up. If the roof were walkable it would be the
    // nearest point by far, and the height check would fail.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.5f, 0, 1.5f}, Vec3{0, 3, 0}}) {
        SCOPED_TRACE(p);
        Vec3 nearest;
        ASSERT_TRUE(world().nearestPoint(p, nearest));
        // The building reaches 2 m from its centre and the radius adds 0.5. Being beyond 2.4 on
        // one axis is enough, since a point beside the wall may have any value on the other.
        EXPECT_TRUE(std::fabs(nearest.x) > 2.4f || std::fabs(nearest.z) > 2.4f)
            << nearest << ": not a radius clear of the building";
        EXPECT_LT(nearest.y, 0.1f) << "the roof is not walkable";
    }
}

TEST_F(NavMesh, StepsUpToMaxClimbAreWalkedAndHigherOnesAreNot) {
    for (float height : {0.2f, 1.0f}) {
        SCOPED_TRACE(height);
        Town t;
        t.ground({0, 0, 0}, {40, 0, 40});
        // The centre is raised by half the height, so the platform's bottom rests at y = 0 and its
        // top lies exactly at `height`.
        t.box<NavSurface>("Platform", {6, height * 0.5f, 0}, {6, height, 6});
        std::vector<Vec3> path = t.world().findPath({-5, 0, 0}, {6, height, 0});
        // A path is expected even when the platform can't be climbed; it then ends short of it.
        // That is why success is read from the last corner and not from an empty result.
        ASSERT_FALSE(path.empty());
        const bool reached = distance(path.back(), {6, height, 0}) < 0.1f;
        EXPECT_EQ(reached, height <= t.world().settings().maxClimb) << path.back();
    }
}

TEST_F(NavMesh, AgentRadiusFromTheSceneSettingsDecidesWhichGapsAreOpen) {
    struct Case {
        float agentRadius;
        bool throughTheGap;
    };
    // Two walls across the ground leave a 2.4 m gap at z = 0.
    for (Case c : {Case{0.5f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.agentRadius);
        Town t;
        // The settings are in place before the first query, which is what causes the mesh to be
        // built here.
        t.scene().setSettings({{"navigation", {{"agentRadius", c.agentRadius}}}});
        t.ground({0, 0, 0}, {40, 0, 40});
        // The wall runs from z = 1.2 to z = 20 and its twin mirrors it. A radius of 0.5 on both
        // sides leaves 1.4 m of the gap, and a radius of 1.0 only 0.4 m, which the test expects to
        // be closed.
        t.wall("North", {0, 0, 10.6f}, {1, 2, 18.8f});
        t.wall("South", {0, 0, -10.6f}, {1, 2, 18.8f});
        std::vector<Vec3> path = t.world().findPath({-5, 0, 0}, {5, 0, 0});
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(t.world().settings().agentRadius, c.agentRadius);
        EXPECT_EQ(flatDistance(path.back(), {5, 0, 0}) < 0.1f, c.throughTheGap) << path.back();
    }
}

TEST_F(NavMesh, BadNavigationSettingsAreWarnedAboutAndFallBack) {
    LogCapture log;
    scene().setSettings({{"navigation", {{"agentRadius", "wide"}, {"bogus", 1}, {"maxSlope", 120}}}});
    ground({0, 0, 0}, {10, 0, 10});
    // No agent or path query asks for a mesh here, so the build is called directly to have the
    // settings read.
    world().build();
    EXPECT_EQ(log.count("settings.navigation.agentRadius should be a number"), 1);
    EXPECT_EQ(log.count("settings.navigation.bogus is not a navigation setting"), 1);
    EXPECT_EQ(log.count("settings.navigation.maxSlope = 120"), 1);
    // The two bad values end differently: text in place of a number gives the default radius,
    // while a number out of range moves to the nearest limit, 120 to 89.
    EXPECT_EQ(world().settings().agentRadius, 0.5f);
    EXPECT_EQ(world().settings().maxSlope, 89.0f);
}

TEST_F(NavMesh, ObstacleSwitchedOnLaterBlocksTheRouteAndRebuildsOnlyItsTiles) {
    // Tile size is counted in cells. The ground must split into enough tiles for the final check
    // to tell a patch under the barrier from a rebuild of everything.
    scene().setSettings({{"navigation", {{"tileSize", 32}}}});
    ground({0, 0, 0}, {40, 0, 40});
    SceneObject& barrier = wall("Barrier", {0, 0, 0}, {2, 2, 30}, false);
    NavMeshAgent& a = agent("Robber", {-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    frames(50);
    // An assertion that ends the test, because a barrier appearing on or behind the agent would
    // prove nothing. After 1 s it should be near x = -6.5.
    ASSERT_LT(a.object().position().x, -2.0f) << "still short of where the barrier goes";
    // A copy of the counters, so the later rebuilds don't change it and the difference can be
    // taken.
    const NavigationWorld::Stats before = world().stats();

    barrier.setActive(true);
    bool crossed = false;
    frames(1000, [&] {
        const Vec3 p = a.object().position();
        // Barrier half sizes 1 and 15, plus the radius of 0.5, less 0.1 of tolerance.
        crossed = crossed || (std::fabs(p.x) < 1.4f && std::fabs(p.z) < 15.4f);
        return flatDistance(p, {10, 0, 0}) < 0.05f;
    });
    EXPECT_FALSE(crossed) << "walked through the barrier that appeared";
    EXPECT_LT(flatDistance(a.object().position(), {10, 0, 0}), 0.1f) << "went round it";

    const NavigationWorld::Stats after = world().stats();
    EXPECT_EQ(after.fullBuilds, before.fullBuilds);
    const int rebuilt = after.tilesBuilt - before.tilesBuilt;
    EXPECT_GT(rebuilt, 0);
    EXPECT_LE(rebuilt, after.tiles / 2) << "only the tiles under the barrier are rebuilt";
}

TEST_F(NavMesh, ObstacleThatSealsTheWayLeavesTheAgentOnItsSide) {
    ground({0, 0, 0}, {40, 0, 40});
    // At 44 m the barrier overhangs the 40 m ground at both ends, so once it is on there is no way
    // round.
    SceneObject& barrier = wall("Barrier", {0, 0, 0}, {2, 2, 44}, false);
    NavMeshAgent& a = agent("Robber", {-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    frames(25);
    barrier.setActive(true);
    frames(600);
    EXPECT_LT(a.object().position().x, -1.0f);
    // The agent must come to rest on its side and not keep pressing towards a goal that is cut
    // off.
    EXPECT_LT(a.velocity().length(), 0.01f);
}

TEST_F(NavMesh, BarrierSwitchedOnWhereAnAgentStandsPutsItBesideIt) {
    ground({0, 0, 0}, {40, 0, 40});
    // The shift of 0.3 puts the barrier over x -0.7..1.3, so the agent at x = 0 is inside it, with
    // the nearest way out on the left.
    SceneObject& barrier = wall("Barrier", {0.3f, 0, 0}, {2, 2, 6}, false);
    NavMeshAgent& a = agent("Bystander", {0, 0, 0});
    frames(2);
    barrier.setActive(true);
    frames(1);
    const Vec3 p = a.object().position();
    // The 0.45 is the agent radius less 0.05 of tolerance. Clearing any one side is accepted.
    EXPECT_TRUE(p.x < -0.7f - 0.45f || p.x > 1.3f + 0.45f || std::fabs(p.z) > 3.45f) << p << " is inside the barrier";
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(NavMesh, DistrictSwitchedOnLaterOpensGroundToWalkTo) {
    ground({0, 0, 0}, {40, 0, 40});
    // The district covers x 20..40 and so meets the edge of the ground at x = 20. Once it is on,
    // both form one walkable area.
    SceneObject& district = box<NavSurface>("District", {30, 0, 0}, {20, 0, 40}, false);
    NavMeshAgent& a = agent("Pedestrian", {0, 0, 0});
    ASSERT_TRUE(a.setDestination({30, 0, 0}));
    // 8 s are enough to walk the 20 m and stop at the edge, so the agent is already waiting when
    // the new ground appears.
    frames(400);
    EXPECT_LT(a.object().position().x, 20.0f) << "no ground there yet";
    district.setActive(true);
    frames(400, [&] { return flatDistance(a.object().position(), {30, 0, 0}) < 0.05f; });
    EXPECT_LT(flatDistance(a.object().position(), {30, 0, 0}), 0.1f) << "the route that fell short re-planned";
}

TEST_F(NavMesh, MovingAnObstacleRebuildsWhereItWasAndWhereItIs) {
    ground({0, 0, 0}, {40, 0, 40});
    SceneObject& gate = wall("Gate", {0, 0, 0}, {2, 2, 30});
    const float around = pathLength(world().findPath({-8, 0, 0}, {8, 0, 0}));
    EXPECT_GT(around, 30.0f);
    // The position is the box's centre, so y = 1 keeps the 2 m high gate standing on the ground.
    // It now spans z 15..45, clear of the straight line along z = 0.
    gate.setPosition({0, 1, 30});  // off the ground
    frames(1);
    EXPECT_NEAR(pathLength(world().findPath({-8, 0, 0}, {8, 0, 0})), 16.0f, 0.1f);
    gate.setPosition({0, 1, 0});
    frames(1);
    // The old length must come back, which needs the tiles at the gate's present place to be
    // carved anew.
    EXPECT_NEAR(pathLength(world().findPath({-8, 0, 0}, {8, 0, 0})), around, 0.1f);
}

TEST_F(NavMesh, BuildsRepeatExactlyOnAnyThreadsAndSwitchingBackGivesTheSameMesh) {
    // Lays the same scene into whichever town it is given and returns the barrier, switched off.
    // Any difference between the two meshes must then come from the thread count.
    auto lay = [](Town& t) {
        t.ground({0, 0, 0}, {90, 0, 90});
        t.box<NavSurface>("Pavement", {10, 0.075f, 20}, {40, 0.15f, 3});
        for (int i = 0; i < 6; ++i)
            t.wall("Block" + std::to_string(i), {-30.0f + 12.0f * static_cast<float>(i), 0, -10}, {6, 8, 9});
        return &t.wall("Barrier", {5, 0, 5}, {1, 2, 12}, false);
    };
    Town one, many;
    one.world().setBuildThreads(1);
    many.world().setBuildThreads(8);
    lay(one);
    SceneObject* barrier = lay(many);
    one.world().build();
    many.world().build();
    const std::uint64_t built = one.world().meshFingerprint();
    EXPECT_EQ(many.world().meshFingerprint(), built);

    barrier->setActive(true);
    many.frames(1);
    // This shows that the fingerprint reacts to a change in the mesh. Without it, the equality at
    // the end could hold for a value that never changes.
    EXPECT_NE(many.world().meshFingerprint(), built);
    barrier->setActive(false);
    many.frames(1);
    EXPECT_EQ(many.world().meshFingerprint(), built) << "patched tiles differ from the full build";
}

TEST_F(NavMesh, ObjectsDestroyedMidWalkLeaveCleanly) {
    ground({0, 0, 0}, {40, 0, 40});
    SceneObject& gate = wall("Gate", {0, 0, 0}, {2, 2, 30});
    NavMeshAgent& doomed = agent("Doomed", {-10, 0, 5});
    NavMeshAgent& walker = agent("Walker", {-10, 0, -5});
    ASSERT_TRUE(doomed.setDestination({10, 0, 5}));
    ASSERT_TRUE(walker.setDestination({10, 0, -5}));
    frames(20);
    // Both objects go while the two agents are walking. The test reads neither `doomed` nor `gate`
    // afterwards, only the walker, whose route was planned with the gate in place.
    scene().destroy(doomed.object());
    scene().destroy(gate);
    frames(400, [&] { return flatDistance(walker.object().position(), {10, 0, -5}) < 0.05f; });
    EXPECT_LT(flatDistance(walker.object().position(), {10, 0, -5}), 0.1f);
    EXPECT_NEAR(pathLength(world().findPath({-8, 0, 0}, {8, 0, 0})), 16.0f, 0.1f) << "the gate's ground is back";
}

TEST_F(NavMesh, IsBuiltOncePerSceneWhenFirstNeededAndDroppedWithIt) {
    ground({0, 0, 0}, {40, 0, 40});
    frames(5);
    EXPECT_EQ(world().stats().fullBuilds, 0) << "nothing walks, nothing asked: no mesh yet";
    NavMeshAgent& old = agent("Old", {0, 0, 0});
    ASSERT_TRUE(old.setDestination({10, 0, 0}));
    frames(5);
    EXPECT_EQ(world().stats().fullBuilds, 1);

    // Town's builders work on the engine's active scene, so the objects of the coming scene are
    // made by hand.
    auto next = std::make_unique<Scene>(engine, "city", 1);
    next->beginBuilding();
    SceneObject& street = next->createObject("Street");
    street.setPosition({100, 0, 0});
    street.addComponent<NavSurface>().size = {20, 0, 20};
    SceneObject& walker = next->createObject("Walker");
    walker.setPosition({95, 0, 0});
    NavMeshAgent& a = walker.addComponent<NavMeshAgent>();
    // Ownership passes to the engine and `next` is empty afterwards. The scene itself is not
    // relocated, so the references to `walker` and its agent stay usable.
    engine.scenes().setActive(std::move(next));
    ASSERT_TRUE(a.setDestination({105, 0, 0}));
    frames(300);
    EXPECT_LT(flatDistance(walker.position(), {105, 0, 0}), 0.1f);
    // The counter runs on across scenes: one build for the old scene and one for the new.
    EXPECT_EQ(world().stats().fullBuilds, 2);
    Vec3 nearest;
    // The new street begins at x = 90, far outside the 20 m searched, so a hit could only come
    // from ground left over from the old scene.
    EXPECT_FALSE(world().nearestPoint({0, 0, 0}, nearest, 20.0f)) << "the old scene's ground went with it";
}

}  // namespace
}  // namespace engine::testing

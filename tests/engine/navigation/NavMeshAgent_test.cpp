// What a player sees of an agent: it walks around what stands in its way, stops where it is told,
// holds still when stopped, jumps when warped or moved, and a disabled one stays put.
#include "NavFixture.hpp"

namespace engine::testing {
namespace {

using NavAgent = NavTest;

// Inside the footprint of a wall centred at the origin, shrunk by `slack` for the agent's skin.
bool insideWall(const Vec3& p, float halfX, float halfZ, float slack) {
    // Height is ignored, so only the ground plan counts. With halfX 1.5 and slack 0.1, an x of 1.3
    // is inside and 1.45 is not; a point exactly on the shrunken edge counts as outside.
    return std::fabs(p.x) < halfX - slack && std::fabs(p.z) < halfZ - slack;
}

TEST_F(NavAgent, WalksAroundAWallToItsGoalAndNeverThroughIt) {
    ground({0, 0, 0}, {40, 0, 40});
    // The wall covers x -1..1 and z -10..10, which leaves 10 m of ground open at either end. Round
    // a corner at about (1.5, 10.5) each slanting leg is some 12.4 m and the crossing 3 m, so the
    // walk comes to nearly 28 m.
    wall("Wall", {0, 0, 0}, {2, 2, 20});
    NavMeshAgent& a = agent("Runner", {-8, 0, 0});
    const Vec3 goal{8, 0, 0};
    ASSERT_TRUE(a.setDestination(goal));
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    // The walk goes round an end of the wall: far longer than the 16 m straight across.
    EXPECT_GT(a.remainingDistance(), 25.0f);
    // The agent has not moved yet, so its own figure and a fresh query from the same start must
    // describe the same route.
    EXPECT_NEAR(a.remainingDistance(), pathLength(world().findPath({-8, 0, 0}, goal)), 0.05f);

    bool crossed = false;
    bool facedTheWay = true;
    float lastRemaining = a.remainingDistance();
    bool remainingShrinks = true;
    frames(1000, [&] {
        const Vec3 p = a.object().position();
        // The half sizes are those of the wall plus the agent radius of 0.5. After the slack, the
        // agent's centre fails the test once |x| < 1.4 and |z| < 10.4 hold together.
        crossed = crossed || insideWall(p, 1.0f + 0.5f, 10.0f + 0.5f, 0.1f);
        const Vec3 v = a.velocity();
        // Facing is judged only above 2.5 m/s, so slow frames, such as those when setting off and
        // braking, don't count. A dot product of 0.7 allows about 45 degrees between heading and
        // movement.
        if (v.length() > 2.5f) facedTheWay = facedTheWay && dot(a.object().forward(), v.normalized()) > 0.7f;
        remainingShrinks = remainingShrinks && a.remainingDistance() <= lastRemaining + 0.05f;
        lastRemaining = a.remainingDistance();
        // Ending the run needs both closeness and rest, so that the checks below see the final
        // state and not an agent still rolling past the goal.
        return flatDistance(p, goal) < 0.05f && v.length() < 0.01f;
    });
    EXPECT_FALSE(crossed) << "the agent cut through the wall or its radius";
    EXPECT_TRUE(facedTheWay) << "the agent walked without turning to where it goes";
    EXPECT_TRUE(remainingShrinks);
    EXPECT_LT(flatDistance(a.object().position(), goal), 0.1f);
    EXPECT_LT(a.remainingDistance(), 0.1f);
    EXPECT_TRUE(a.hasPath()) << "arriving keeps the path";
}

TEST_F(NavAgent, BrakesAtItsStoppingDistance) {
    struct Case {
        float stoppingDistance;
        float least, most;  // where it ends, metres from the goal
    };
    // Braking from 3.5 m/s at 8 m/s² takes about 0.8 m, so it ends a little inside the distance.
    for (Case c : {Case{0.0f, 0.0f, 0.1f}, Case{2.0f, 1.0f, 2.05f}, Case{5.0f, 4.0f, 5.05f}}) {
        SCOPED_TRACE(c.stoppingDistance);
        Town t;
        t.ground({0, 0, 0}, {40, 0, 40});
        NavMeshAgent& a = t.agent("Walker", {-10, 0, 0});
        SceneObject& o = a.object();
        a.stoppingDistance = c.stoppingDistance;
        ASSERT_TRUE(a.setDestination({10, 0, 0}));
        // 600 frames are 12 s. The 20 m to the goal take roughly 6 s at 3.5 m/s, so the agent has
        // long settled when it is measured.
        t.frames(600);
        const float left = flatDistance(o.position(), {10, 0, 0});
        // For a stopping distance of 2 m, braking over about 0.8 m ends near 1.2 m from the goal,
        // within 1.0..2.05. For 5 m it ends near 4.2 m, within 4.0..5.05.
        EXPECT_GE(left, c.least);
        EXPECT_LE(left, c.most);
        EXPECT_LT(a.velocity().length(), 0.01f) << "it came to a halt";
        // The remaining distance runs to the destination itself and not to the stopping distance,
        // so it does not read zero after an early halt.
        EXPECT_NEAR(a.remainingDistance(), left, 0.05f);
    }
}

TEST_F(NavAgent, StopHoldsItStillAndResumeWalksOnToTheSameDestination) {
    ground({0, 0, 0}, {40, 0, 40});
    NavMeshAgent& a = agent("Walker", {-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    frames(50);
    a.setStopped(true);
    EXPECT_TRUE(a.isStopped());
    // At 8 m/s² a walk of 3.5 m/s ends in about 0.44 s, and these frames last 1 s. Taking `held`
    // any sooner would count the braking as drift.
    frames(50);  // braking
    const Vec3 held = a.object().position();
    frames(100);
    EXPECT_LT(distance(a.object().position(), held), 1e-3f) << "a stopped agent stands";
    EXPECT_LT(a.velocity().length(), 1e-3f);
    // These two bounds keep the test from passing on an agent that never set off or had already
    // arrived. One second of walking plus braking should leave it somewhere near x = -6.
    EXPECT_GT(held.x, -9.0f) << "it had walked before stopping";
    EXPECT_LT(held.x, 5.0f);
    EXPECT_LT(distance(a.destination(), {10, 0, 0}), 0.05f) << "stopping keeps the destination";
    EXPECT_TRUE(a.hasPath());

    a.setStopped(false);
    // The destination is not set again, so reaching it shows that the resumed agent uses the one
    // it kept.
    frames(600, [&] { return flatDistance(a.object().position(), {10, 0, 0}) < 0.05f; });
    EXPECT_LT(flatDistance(a.object().position(), {10, 0, 0}), 0.1f);
}

TEST_F(NavAgent, SetDestinationWhileStoppedIsKeptForTheResume) {
    ground({0, 0, 0}, {40, 0, 40});
    NavMeshAgent& a = agent("Walker", {0, 0, 0});
    // The stop comes before any destination exists. The call below must still return true and
    // store the goal, while the 50 frames after it show no movement.
    a.setStopped(true);
    ASSERT_TRUE(a.setDestination({0, 0, 10}));
    frames(50);
    EXPECT_LT(distance(a.object().position(), {0, 0, 0}), 1e-3f);
    a.setStopped(false);
    frames(400);
    EXPECT_LT(flatDistance(a.object().position(), {0, 0, 10}), 0.1f);
}

TEST_F(NavAgent, WarpPutsItExactlyThereAndItWalksOnFromThere) {
    ground({0, 0, 0}, {40, 0, 40});
    NavMeshAgent& a = agent("Robber", {-10, 0, -10});
    ASSERT_TRUE(a.setDestination({10, 0, 10}));
    // 0.4 s of walking first, so that the warp interrupts an agent with speed and a path instead
    // of one at rest.
    frames(20);
    const Vec3 shop{5, 0, -5};
    ASSERT_TRUE(a.warp(shop));
    EXPECT_EQ(a.object().position(), shop) << "warp is exact for a point on the ground";
    frames(1);
    // At 3.5 m/s one frame covers at most 0.07 m. A larger gap would mean that the agent was
    // pulled back towards its old place.
    EXPECT_LT(distance(a.object().position(), shop), 3.5f * 0.02f + 1e-3f) << "it goes on from the warp point";
    frames(600, [&] { return flatDistance(a.object().position(), {10, 0, 10}) < 0.05f; });
    EXPECT_LT(flatDistance(a.object().position(), {10, 0, 10}), 0.1f) << "warp kept the destination";
}

TEST_F(NavAgent, WarpOffTheMeshLandsOnItsNearestPointAndTooFarIsRefused) {
    ground({0, 0, 0}, {40, 0, 40});
    NavMeshAgent& a = agent("Robber", {0, 0, 0});
    ASSERT_TRUE(a.warp({30, 0, 0}));
    const Vec3 p = a.object().position();
    // The ground ends at x = 20 and the radius takes off 0.5, giving 19.5. The 0.35 leaves room
    // for the mesh edge being rounded to cells.
    EXPECT_NEAR(p.x, 20.0f - 0.5f, 0.35f) << "the edge of the ground, less the agent radius";
    EXPECT_NEAR(p.z, 0.0f, 0.05f);

    // The capture begins after the accepted warp, so the one message counted below belongs to the
    // refused warp.
    LogCapture log;
    EXPECT_FALSE(a.warp({500, 0, 0}));
    EXPECT_EQ(a.object().position(), p);
    EXPECT_EQ(log.count("/Robber"), 1);
}

TEST_F(NavAgent, DestinationOffTheMeshEndsAtTheNearestReachablePoint) {
    struct Case {
        const char* what;
        Vec3 asked;
        Vec3 expect;
        float tolerance;
    };
    // The mesh stops short of walls and edges by the agent radius (0.5) and a cell or so.
    const Case cases[] = {
        // The shop is an obstacle (x 3..7): the agent stops outside its near wall.
        {"inside a building", {3.5f, 0, 0}, {2.4f, 0, 0}, 0.5f},
        {"past the edge of the ground", {30, 0, 0}, {19.3f, 0, 0}, 0.4f},
        // An island across a gap: on the mesh, but not walkable to; it waits at the near edge.
        {"on ground it cannot reach", {35, 0, 0}, {19.3f, 0, 0}, 0.4f},
    };
    // Each case gets its own Town, so no agent or mesh carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Town t;
        t.ground({0, 0, 0}, {40, 0, 40});
        // The island covers x 30..40 while the main ground ends at x = 20, so a gap of 10 m
        // separates the two.
        t.box<NavSurface>("Island", {35, 0, 0}, {10, 0, 10});
        // The shop also stands on the straight line to the other two goals, so those walks have to
        // go round it before they reach the edge near x = 19.3.
        t.wall("Shop", {5, 0, 0}, {4, 2, 4});
        NavMeshAgent& a = t.agent("Walker", {-10, 0, 0});
        SceneObject& o = a.object();
        ASSERT_TRUE(a.setDestination(c.asked));
        t.frames(700);
        // This distance includes height, so the agent must also stand at about y = 0 and not on
        // top of something.
        EXPECT_LT(distance(o.position(), c.expect), c.tolerance) << o.position();
        EXPECT_LT(a.velocity().length(), 0.01f);
    }
}

TEST_F(NavAgent, DisabledAgentIgnoresDestinationsWithOneWarningAndComesBackWhereItStands) {
    struct Case {
        const char* how;
        // Takes the agent and whether it should be on, which lets one test body cover both ways of
        // switching it off and back.
        std::function<void(NavMeshAgent&, bool)> setOn;
    };
    const Case cases[] = {
        {"component disabled", [](NavMeshAgent& a, bool on) { a.setEnabled(on); }},
        {"object deactivated", [](NavMeshAgent& a, bool on) { a.object().setActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Town t;
        t.ground({0, 0, 0}, {40, 0, 40});
        NavMeshAgent& a = t.agent("Kidnapper", {-5, 0, 0});
        SceneObject& o = a.object();
        ASSERT_TRUE(a.setDestination({5, 0, 0}));
        // Half a second of walking, so that the agent is switched off while it moves towards a
        // goal.
        t.frames(25);
        c.setOn(a, false);
        const Vec3 caught = o.position();

        LogCapture log;
        EXPECT_FALSE(a.setDestination({5, 0, 5}));
        EXPECT_FALSE(a.setDestination({5, 0, 5}));
        EXPECT_FALSE(a.warp({0, 0, 0}));
        t.frames(50);
        // The count covers every captured message and not just matching ones. Two refused
        // destinations, a refused warp and 50 frames may together log only one line.
        EXPECT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.count("NavMeshAgent on /Kidnapper: setDestination ignored, the agent is disabled"), 1);
        EXPECT_EQ(log.records().front().level, LogLevel::Warning);
        EXPECT_EQ(o.position(), caught) << "a disabled agent leaves its object alone";

        // Carried elsewhere while disabled, it starts from there when enabled again.
        o.setPosition({0, 0, 8});
        // The object is moved before the agent is switched on. The agent has to take its place
        // from the object then, or the next frame would pull it back to where it was caught.
        c.setOn(a, true);
        ASSERT_TRUE(a.setDestination({8, 0, 8}));
        t.frames(1);
        EXPECT_LT(distance(o.position(), {0, 0, 8}), 0.1f);
        t.frames(400);
        EXPECT_LT(flatDistance(o.position(), {8, 0, 8}), 0.1f);
    }
}

TEST_F(NavAgent, ObjectMovedByGameCodeIsFollowed) {
    ground({0, 0, 0}, {40, 0, 40});
    NavMeshAgent& a = agent("Criminal", {-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    frames(25);
    a.object().setPosition({0, 0, 12});
    // One frame is enough to show a snap back, because walking moves the agent only 0.07 m in that
    // time, less than the 0.1 m allowed.
    frames(1);
    EXPECT_LT(distance(a.object().position(), {0, 0, 12}), 0.1f) << "it did not snap back";
    frames(600, [&] { return flatDistance(a.object().position(), {10, 0, 0}) < 0.05f; });
    EXPECT_LT(flatDistance(a.object().position(), {10, 0, 0}), 0.1f);
}

TEST_F(NavAgent, TurnsAtItsAngularSpeedAndNotAtAllWithZero) {
    for (float degreesPerSecond : {90.0f, 0.0f}) {
        SCOPED_TRACE(degreesPerSecond);
        Town t;
        t.ground({0, 0, 0}, {40, 0, 40});
        NavMeshAgent& a = t.agent("Gunman", {0, 0, 0});
        SceneObject& o = a.object();
        o.setEulerAngles({0, 270, 0});  // facing -x, away from the goal
        a.angularSpeed = degreesPerSecond;
        ASSERT_TRUE(a.setDestination({15, 0, 0}));
        Quat before = o.rotation();
        float mostPerFrame = 0.0f;
        // Turning 180 degrees at 90 per second takes 2 s, and 150 frames give 3 s. The goal is 15
        // m off, so at 3.5 m/s the agent is still on its way when the facing is checked.
        for (int i = 0; i < 150; ++i) {
            t.frames(1);
            mostPerFrame = std::max(mostPerFrame, angle(before, o.rotation()));
            before = o.rotation();
        }
        // At 90 degrees per second a frame of 0.02 s allows 1.8 degrees. At zero only the 0.01
        // margin is left, so the walk must not turn the object at all.
        EXPECT_LE(mostPerFrame, degreesPerSecond * 0.02f + 0.01f);
        if (degreesPerSecond > 0.0f) EXPECT_GT(dot(o.forward(), Vec3::right()), 0.99f) << "it ends facing its way";
        else EXPECT_TRUE(approximately(o.rotation(), Quat::euler(0, 270, 0)));
    }
}

TEST_F(NavAgent, ChasingAMovingTargetEveryFrameKeepsUpAroundAWall) {
    ground({0, 0, 0}, {40, 0, 40});
    wall("Wall", {0, 0, 0}, {2, 2, 24});
    NavMeshAgent& chaser = agent("Officer", {-8, 0, 0});
    chaser.speed = 5.0f;
    chaser.stoppingDistance = 1.0f;
    SceneObject& thief = scene().createObject("Thief");
    thief.setPosition({6, 0, -5});
    // The thief runs north along the far side of the wall; the officer re-aims every frame.
    bool crossed = false;
    frames(600, [&] {
        Vec3 t = thief.position();
        // The thief covers 0.04 m per frame, so the 10 m from z = -5 to z = 5 last about 250
        // frames. The other 350 give the officer time to close in on a target at rest.
        if (t.z < 5.0f) thief.setPosition({t.x, t.y, t.z + 2.0f * 0.02f});
        EXPECT_TRUE(chaser.setDestination(thief.position()));
        crossed = crossed || insideWall(chaser.object().position(), 1.5f, 12.5f, 0.1f);
        // The run is never cut short: the final check needs the officer after the whole chase, and
        // the crossing check needs every frame of it.
        return false;
    });
    EXPECT_FALSE(crossed);
    EXPECT_LT(flatDistance(chaser.object().position(), thief.position()), 1.1f);
}

TEST_F(NavAgent, SetDestinationBeforeNavigationIsInstalledIsRefusedAndSaid) {
    // A bare engine is used because the constructor of Town installs navigation, which would
    // remove the very condition under test.
    Engine bare{7};
    LogCapture log;
    SceneObject& o = bare.scene().createObject("Dog");
    NavMeshAgent& a = o.addComponent<NavMeshAgent>();
    EXPECT_FALSE(a.setDestination({1, 0, 1}));
    bare.frame(0.02f);
    // The single count spans both the refused call and the frame after it, so the running agent
    // must not repeat the message.
    EXPECT_EQ(log.count("NavMeshAgent on /Dog: navigation is not installed"), 1);
}

}  // namespace
}  // namespace engine::testing

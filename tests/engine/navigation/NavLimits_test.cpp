// Navigation boxes and settings past what a scene can mean: left out, clamped or coarsened, with a
// warning, and the build stays quick.
#include "NavFixture.hpp"

namespace engine::testing {
namespace {

using NavLimits = NavTest;

TEST_F(NavLimits, BoxesReachingPastTheLimitAreLeftOutWithAWarning) {
    LogCapture log;
    ground({0, 0, 0}, {40, 0, 40});
    // Once a build of many seconds, and past 1e12 a float-to-int conversion out of range.
    wall("Mountain", {0, 0, 0}, {1e12f, 10, 1e12f});
    SceneObject& street = box<NavSurface>("FarStreet", {NavBox::kMaxReach, 0, 0}, {20, 0, 20});
    EXPECT_NEAR(pathLength(world().findPath({-8, 0, 0}, {8, 0, 0})), 16.0f, 0.1f) << "the mountain carved nothing";
    EXPECT_EQ(log.count("NavObstacle on /Mountain: the box reaches past 2048 m from the origin"), 1);
    EXPECT_EQ(log.count("NavSurface on /FarStreet: the box reaches past 2048 m"), 1);
    Vec3 nearest;
    EXPECT_FALSE(world().nearestPoint({NavBox::kMaxReach, 0, 0}, nearest, 5.0f));

    // Moved back within reach, a box counts again.
    street.setPosition({40, 0, 0});
    frames(1);
    EXPECT_TRUE(world().nearestPoint({40, 0, 0}, nearest, 1.0f));
}

TEST_F(NavLimits, AnObstacleFarLargerThanTheGroundRebuildsOnlyTheGroundsTiles) {
    scene().setSettings({{"navigation", {{"cellSize", 0.1}, {"tileSize", 16}}}});
    ground({0, 0, 0}, {20, 0, 20});
    world().build();
    const NavigationWorld::Stats before = world().stats();
    // 4 km across at 1.6 m tiles: millions of tiles, of which only the ground's matter.
    wall("Plateau", {0, 0, 0}, {4000, 2, 4000});
    frames(1);
    EXPECT_LE(world().stats().tilesBuilt - before.tilesBuilt, before.tilesBuilt) << "no more than the first build";
    EXPECT_TRUE(world().findPath({-8, 0, 0}, {8, 0, 0}).empty()) << "the plateau covers all the ground";
}

TEST_F(NavLimits, AWalkableAreaPastTheCellBudgetIsSampledCoarser) {
    LogCapture log;
    world().setCellBudget(1e6);
    scene().setSettings({{"navigation", {{"cellSize", 0.25}}}});
    ground({0, 0, 0}, {300, 0, 300});
    world().build();
    EXPECT_EQ(world().settings().cellSize, 0.5f);
    EXPECT_EQ(log.count("the walkable area spans 300 x 300 m, too much to sample finely; using cells of 0.5"), 1);
    EXPECT_NEAR(pathLength(world().findPath({-100, 0, 0}, {100, 0, 0})), 200.0f, 0.5f);

    // Ground switched on later past the budget builds afresh, coarser, rather than tile by tile.
    box<NavSurface>("Outskirts", {0, 0, 500}, {300, 0, 300});
    frames(1);
    EXPECT_EQ(world().settings().cellSize, 1.0f);
    EXPECT_EQ(world().stats().fullBuilds, 2);
}

TEST_F(NavLimits, SettingsPastWhatTheirTypeHoldsAreClampedToTheNearEnd) {
    LogCapture log;
    // 1e12 read as an int wraps to a negative number, which was clamped to the low end.
    scene().setSettings({{"navigation", {{"tileSize", 1000000000000}, {"cellSize", 1e300}, {"agentRadius", -1e300}}}});
    ground({0, 0, 0}, {10, 0, 10});
    world().build();
    EXPECT_EQ(world().settings().tileSize, 256);
    EXPECT_EQ(world().settings().cellSize, 2.0f);
    EXPECT_EQ(world().settings().agentRadius, 0.05f);
    EXPECT_EQ(log.count("settings.navigation.tileSize = 1000000000000 is outside 16..256; using 256"), 1);
}

}  // namespace
}  // namespace engine::testing

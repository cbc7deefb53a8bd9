/*
 * Follows a robber who walks between shops on a navigation surface, hides in each for three
 * seconds and comes out again, and checks that an arrest ends this cycle. The fixture's
 * constructor stores the scene builder, so a test can still change fleeing before play() runs it.
 * Waiting is done with runUntil() where walking time varies and with fixed runs where a delay is
 * being measured.
 */
#include "game/arrests/thiefrunner.hpp"

#include <set>

#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class ThiefRunnerTest : public ArrestsFixture {
protected:
    ThiefRunnerTest() {
        extra = [this](engine::Scene& s) {
            engine::SceneObject& street = s.createObject("Street");
            // The street is inactive while the surface gets its size, so it is activated with the
            // 80 by 80 area already set.
            street.setActive(false);
            add<engine::NavSurface>(street).size = {80.0f, 0.0f, 80.0f};
            street.setActive(true);
            thief& c = criminal(s, "Robber", {0.0f, 0.0f, 20.0f});
            c.thiefrun = fleeing;
            c.getComponent<engine::Rigidbody>()->isKinematic = true;  // the agent walks him
            add<engine::NavMeshAgent>(c.object()).speed = 6.0f;
            runner = &add<thiefrunner>(c.object());
            // The first four shops lie 6 units from the robber's start, about one second at his
            // speed. The fifth is there to prove that it is not chosen.
            const Vec3 shops[] = {{6, 0, 20}, {-6, 0, 20}, {0, 0, 26}, {0, 0, 14}, {25, 0, 25}};
            for (const Vec3& at : shops) {
                engine::SceneObject& shop = s.createObject("Shop", &street);
                shop.setPosition(at);
                runner->robpoints.push_back(&shop);
            }
            runner->thief.push_back(c.object().getComponentInChildren<engine::SkinnedMeshRenderer>());
            runner->grin = &effect(s, &c.object(), "Grin");
            robber = &c;
        };
    }
    bool visible() const { return runner->thief[0]->enabled(); }
    // Frames until `what` holds, at most `seconds`; false on time-out.
    bool runUntil(double seconds, const std::function<bool()>& what) {
        // The condition is tested before each frame, so one that already holds costs no time, and
        // once more after the last frame.
        for (int k = 0; k < static_cast<int>(seconds / kDt); ++k) {
            if (what()) return true;
            frames(1);
        }
        return what();
    }
    bool isFirstFourShops(const engine::SceneObject* shop) const {
        for (std::size_t k = 0; k < 4; ++k)
            if (runner->robpoints[k] == shop) return true;
        return false;
    }

    bool fleeing = true;
    thiefrunner* runner = nullptr;
    thief* robber = nullptr;
};

TEST_F(ThiefRunnerTest, ARobberHidesThreeSecondsInEachShopAndComesOutGrinningForTheNext) {
    play();
    std::set<const engine::SceneObject*> visited;
    for (int visit = 0; visit < 4; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(runUntil(10.0, [&] { return runner->robbing; }));
        // Kept now because target already names the next shop when he comes out.
        const engine::SceneObject* shop = runner->target;
        EXPECT_TRUE(isFirstFourShops(shop)) << "only the first four shops are robbed";
        visited.insert(shop);
        EXPECT_FALSE(visible());
        EXPECT_LE(engine::distance(robber->object().position(), shop->position()), 0.5f);
        // Together with the 0.2 s wait below, this places the exit between 2.9 s and 3.1 s.
        run(2.9);
        EXPECT_TRUE(runner->robbing) << "still inside";
        ASSERT_TRUE(runUntil(0.2, [&] { return !runner->robbing; }));
        EXPECT_TRUE(visible());
        EXPECT_TRUE(runner->grin->isPlaying());
        // He left from the shop point itself: at most one frame's walk away from it.
        EXPECT_LE(engine::distance(robber->object().position(), shop->position()), 6.0f * kDt + 1e-3f);
        EXPECT_TRUE(isFirstFourShops(runner->target));
    }
    // A shop may be chosen again later, so four visits need not reach four different shops.
    EXPECT_GE(visited.size(), 2u);
}

// Caught inside a shop: he is shown again, and the shop visit that was still pending leaves him on
// the officer's stack instead of putting him back on the street.
TEST_F(ThiefRunnerTest, ARobberCaughtInsideAShopStaysOnTheStackAndIsSeenThere) {
    play();
    ASSERT_TRUE(runUntil(10.0, [&] { return runner->robbing; }));
    meet(*robber);
    ASSERT_TRUE(robber->dead);
    EXPECT_TRUE(visible());
    EXPECT_FALSE(runner->enabled());
    run(1.1);
    ASSERT_EQ(robber->object().parent(), &stack());
    const Vec3 onStack = robber->object().position();
    // With the 1.1 s before it, this passes the three seconds of the interrupted visit, so its
    // ending has had time to act on him.
    run(3.0);
    EXPECT_EQ(robber->object().parent(), &stack());
    EXPECT_TRUE(engine::approximately(robber->object().position(), onStack));
    EXPECT_TRUE(visible());
    EXPECT_FALSE(runner->robbing);
}

TEST_F(ThiefRunnerTest, ARunnerThatIsNoFleeingRobberStopsWalkingWhenCaught) {
    // Must come before play(), since the builder copies the flag into the criminal there.
    fleeing = false;
    play();
    run(0.5);
    meet(*robber);
    ASSERT_TRUE(robber->dead);
    auto* agent = robber->getComponent<engine::NavMeshAgent>();
    EXPECT_FALSE(agent->enabled()) << "his agent would drag him off the stack";
    run(1.1);
    const Vec3 onStack = robber->object().position();
    // An agent left running at 6 units per second could carry him up to 24 units in this time, far
    // more than the comparison tolerates.
    run(4.0);
    EXPECT_EQ(robber->object().parent(), &stack());
    EXPECT_TRUE(engine::approximately(robber->object().position(), onStack));
}

}  // namespace
}  // namespace game::testing

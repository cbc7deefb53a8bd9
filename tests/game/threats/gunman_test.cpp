/*
 * Takes a gunman through its hunt step by step, handing it colliders and hits directly instead of
 * waiting for physics to bring the fighters together. A test first builds the street with
 * playStreet, which also fills the pointers the helpers use, so no helper may be called before it.
 * Sensing a member starts the fight, fire follows a second later, and a kill leads through a pause
 * of about a second to the next target or to leaving. The later tests cover the members it must
 * ignore and the SWAT variant, which depends on its dispatch and repeats its list.
 */
#include "game/threats/gunman.hpp"

#include "tests/game/threats/ThreatsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class GunmanTest : public ThreatsFixture {
protected:
    // A gunman at the origin of the street (under "Station", its dispatch for SWAT) and three members
    // on the street (under "Street"), hidden until it shows them.
    void playStreet(bool swat = false, const std::function<void(std::vector<enemyonfoot*>&)>& before = {}) {
        // Captured by value because the hook is stored in a member and must not refer to this
        // call's parameters once the call has returned.
        extra = [=, this](engine::Scene& s) {
            engine::SceneObject& station = s.createObject("Station");
            dispatch = &station.addComponent<Mission>();
            g = &hired(s, "Gunman", {0.0f, 0.0f, 20.0f}, &station);
            g->swat = swat;
            engine::SceneObject& street = s.createObject("Street");
            // Cleared so that a second build of the scene does not keep pointers to the members of
            // the first.
            members.clear();
            for (int k = 0; k < 3; ++k) {
                enemyonfoot& m = member(s, "Gangster" + std::to_string(k), {4.0f * static_cast<float>(k), 0.0f, 30.0f}, {}, &street);
                m.object().setActive(false);
                members.push_back(&m);
                g->gang.push_back(&m);
            }
            // Runs with the list complete but still during the build, so a test can mark members
            // dead before the gunman's first frame.
            if (before) before(members);
        };
        play();
        frames(1);
    }
    // Passes the member's own collider to the handler, so distance plays no part in whether the
    // gunman reacts.
    void sense(enemyonfoot& m) { g->onTriggerStay(*m.getComponent<engine::Collider>()); }
    bool firing() const { return g->revolver->child(0)->getComponent<engine::ParticleEffect>()->isPlaying(); }
    bool flag(const char* name) const { return g->object().getComponent<engine::Animator>()->getBool(name); }
    void kill(enemyonfoot& m) { hit(m, *g->revolver->child(0), 7); }

    gunman* g = nullptr;
    Mission* dispatch = nullptr;
    std::vector<enemyonfoot*> members;
};

TEST_F(GunmanTest, AHiredGunmanShowsItsListHuntsEachMemberInTurnAndLeavesWhenItIsDone) {
    playStreet();
    for (enemyonfoot* m : members) EXPECT_TRUE(m->object().activeSelf());
    EXPECT_EQ(g->target, &members[0]->object());
    EXPECT_TRUE(g->move);
    // The index already points past the chosen member, to the next entry to try.
    EXPECT_EQ(g->i, 1);
    EXPECT_TRUE(flag("move"));

    for (std::size_t k = 0; k < members.size(); ++k) {
        SCOPED_TRACE(k);
        sense(*members[k]);
        EXPECT_TRUE(g->oneshot);
        // 0.98 s and then 0.04 s more put the checks on either side of the one-second delay.
        run(0.98);
        EXPECT_FALSE(firing());
        run(0.04);
        EXPECT_TRUE(firing()) << "it fires a second after sensing";
        EXPECT_TRUE(flag("shoot"));
        EXPECT_FALSE(g->move);
        kill(*members[k]);
        EXPECT_EQ(g->enemy, nullptr);
        run(1.05);
        EXPECT_FALSE(firing());
        if (k + 1 < members.size()) {
            EXPECT_EQ(g->target, &members[k + 1]->object());
            EXPECT_TRUE(g->move);
        }
    }
    frames(1);
    EXPECT_FALSE(g->object().activeSelf()) << "its list is done";
}

TEST_F(GunmanTest, ANewEnemySensedDuringThePauseKeepsItInPlaceAndShooting) {
    playStreet();
    sense(*members[0]);
    run(1.05);
    kill(*members[0]);
    run(0.5);
    sense(*members[1]);
    // This is 1.1 s after the kill, when the pause would have ended, but only 0.6 s after the new
    // member was sensed, less than the usual second before firing.
    run(0.6);
    EXPECT_TRUE(firing());
    EXPECT_FALSE(g->getbackm);
    EXPECT_EQ(g->enemy, members[1]);
}

TEST_F(GunmanTest, OnlyDeadMembersLeftItStaysAtItsPostAndLeavesAfterItsNextFight) {
    playStreet(false, [](std::vector<enemyonfoot*>& list) {
        for (enemyonfoot* m : list) m->dead = true;
    });
    EXPECT_FALSE(g->move);
    EXPECT_FALSE(flag("move"));
    run(2.0);
    EXPECT_TRUE(g->object().activeSelf());

    engine::SceneObject& street = *members[0]->object().parent();
    enemyonfoot& passing = member("Passing", {0.0f, 0.0f, 25.0f}, {}, &street);
    sense(passing);
    run(1.05);
    kill(passing);
    // The passing member was never on its list; the end of this fight makes it look for a next
    // target, and it finds none alive.
    run(1.1);
    EXPECT_FALSE(g->object().activeSelf());
}

TEST_F(GunmanTest, ItLeavesBankRobbersAndMembersMarkedForSwatAlone) {
    playStreet();
    enemyonfoot& robber = member("Robber", {0.0f, 0.0f, 24.0f}, [](enemyonfoot& m) { m.bankrobber = true; });
    enemyonfoot& reserved = member("Reserved", {1.0f, 0.0f, 24.0f}, [](enemyonfoot& m) { m.forswat = true; });
    sense(robber);
    sense(reserved);
    EXPECT_FALSE(g->oneshot);
    EXPECT_EQ(g->enemy, nullptr);
}

TEST_F(GunmanTest, ASwatOfficerFightsOnlyWhileItsDispatchMovesAndCyclesItsWholeListFromItsBase) {
    playStreet(true, [](std::vector<enemyonfoot*>& list) { list[1]->dead = true; });
    EXPECT_FALSE(g->move) << "it waits for its dispatch";
    sense(*members[0]);
    EXPECT_FALSE(g->oneshot) << "not while its dispatch stands";
    dispatch->moving = true;
    sense(*members[0]);
    EXPECT_TRUE(g->oneshot);

    g->i = 0;
    g->gangselect1();
    EXPECT_EQ(g->target, &members[0]->object());
    g->gangselect1();
    EXPECT_EQ(g->target, &members[1]->object()) << "SWAT does not skip the fallen";
    // The third call takes the last member and brings the index to 3; the fourth finds the list
    // used up, so the index stays and the walk animation stops.
    g->gangselect1();
    g->gangselect1();
    EXPECT_EQ(g->i, 3);
    EXPECT_FALSE(flag("move"));

    // Away from its base with the list used up, it resets the index at once but picks a target
    // only after it is back at basep.
    g->object().setPosition({10.0f, 0.0f, 40.0f});
    g->move = false;
    g->getbackm = true;
    frames(1);
    EXPECT_EQ(g->i, 0) << "the list starts over";
    EXPECT_TRUE(g->getbackm) << "on its way back to base first";
    g->object().setPosition(g->basep);
    frames(1);
    EXPECT_FALSE(g->getbackm);
    EXPECT_EQ(g->target, &members[0]->object());
    EXPECT_TRUE(g->object().activeSelf()) << "a SWAT officer never leaves";
}

}  // namespace
}  // namespace game::testing

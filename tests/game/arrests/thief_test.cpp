/*
 * Checks what happens when the officer runs into a criminal: the knock-down at once, the landing
 * on his stack a second later, and the cases where no arrest may happen. Criminals are created
 * after play(), given a frame to start, then touched with meet(). Effects of the fall are checked
 * right after the meeting and those of the landing after run(1.1). The officer's count changes at
 * the landing, and the capacity test depends on that delay.
 */
#include "game/arrests/thief.hpp"

#include "engine/animation/AnimatorLibrary.hpp"

#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// Stands in for a pedestrian's walker until pedestrians arrive.
struct Walker : engine::Component, Pedestrian {
    // Starts as walking, so a criminal's own walker has to be switched off for a test to see
    // false.
    bool walking = true;
    void setWalking(bool on) override { walking = on; }
};

class ThiefTest : public ArrestsFixture {
protected:
    // The opposite of an arrest in each respect: alive, body driven by physics, collider on and
    // not parented to the stack. A half-applied arrest therefore fails it too.
    bool free(const thief& c) const {
        return !c.dead && !c.getComponent<engine::Rigidbody>()->isKinematic &&
               c.getComponent<engine::CapsuleCollider>()->enabled() && c.object().parent() != &stack();
    }
    // The place above a given number of detainees, half a unit for each: with two below, it is 1.0
    // above the detain point.
    Vec3 stackPlace(int below) const {
        return officer->detainpoint->position() + Vec3{0.0f, 0.5f * static_cast<float>(below), 0.0f};
    }
};

TEST_F(ThiefTest, RunningIntoACriminalKnocksItDownAndASecondLaterItLiesOnTheStack) {
    play();
    thief& c = criminal("Thief", {0.0f, 0.0f, 5.0f});
    frames(1);
    meet(c);

    EXPECT_TRUE(c.dead);
    EXPECT_EQ(c.player, &officer->object());
    EXPECT_TRUE(c.getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(c.getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(follow->hit) << "the camera punches on the arrest";
    EXPECT_EQ(stateOf(c.object()), "die");
    // It turned about the vertical axis only, towards the officer standing behind it.
    EXPECT_TRUE(engine::approximately(c.object().rotation(), engine::Quat::euler(0.0f, 180.0f, 0.0f)))
        << c.object().eulerAngles();
    EXPECT_NE(c.object().parent(), &stack());
    EXPECT_EQ(officer->detainee, 0) << "the count rises only when it lands";

    // The two runs bracket the landing: nothing at 0.9 s, done by 1.05 s.
    run(0.9);
    EXPECT_NE(c.object().parent(), &stack()) << "still falling just before the second is out";
    run(0.15);
    EXPECT_EQ(c.object().parent(), &stack());
    EXPECT_TRUE(engine::approximately(c.object().position(), stackPlace(0)));
    EXPECT_TRUE(engine::approximately(c.object().rotation(), officer->detainpoint->rotation()));
    EXPECT_EQ(officer->detainee, 1);
    EXPECT_EQ(stateOf(c.object()), "caught");
    EXPECT_TRUE(officer->detainscore->isPlaying());
    // Landing swaps the visible body: the plain mesh goes off and the skinned one shows.
    EXPECT_FALSE(c.object().getComponentInChildren<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(c.object().getComponentInChildren<engine::SkinnedMeshRenderer>()->enabled());
}

TEST_F(ThiefTest, EachDetaineeSitsHalfAUnitAboveTheOneBeforeEvenWhenTheyAllFellInOneSecond) {
    // With room for two, the four meetings see counts of 0, 1, 1 and 3. The first three are
    // therefore admitted and the fourth is refused.
    capacity = 2;
    play();
    thief& a = criminal("A", {0.0f, 0.0f, 5.0f});
    thief& b = criminal("B", {5.0f, 0.0f, 5.0f});
    thief& late = criminal("Late", {10.0f, 0.0f, 5.0f});
    thief& refused = criminal("Refused", {15.0f, 0.0f, 5.0f});
    frames(1);
    meet(a);
    run(1.1);
    // One place left: it is taken (the officer warns that the stack is now full).
    meet(b);
    EXPECT_TRUE(b.dead);
    EXPECT_TRUE(officer->maxhit->isPlaying());
    // B is still in the air: the capacity test sees one detainee, so this one joins as well.
    meet(late);
    EXPECT_TRUE(late.dead);
    run(1.1);
    EXPECT_EQ(officer->detainee, 3);
    EXPECT_TRUE(engine::approximately(a.object().position(), stackPlace(0)));
    // Heights follow the order of landing. B and the late one fell during the same second but must
    // still get separate places, 0.5 and 1.0 up.
    EXPECT_TRUE(engine::approximately(b.object().position(), stackPlace(1)));
    EXPECT_TRUE(engine::approximately(late.object().position(), stackPlace(2)));
    EXPECT_EQ(stack().lastChild(), &late.object()) << "the top of the stack is the last to land";

    meet(refused);
    EXPECT_TRUE(free(refused)) << "a full stack arrests no one";
    run(1.1);
    EXPECT_EQ(officer->detainee, 3);
}

TEST_F(ThiefTest, NoArrestWhileShootingOfAKidnapperOrOfACriminalAlreadyDown) {
    struct Case {
        const char* what;
        bool shooting;
        bool kidnapper;
        bool alreadyDown;
    };
    // Each case turns on exactly one obstacle, so a failure names the condition that no longer
    // blocks the arrest.
    for (Case k : {Case{"officer shooting", true, false, false}, Case{"kidnapper", false, true, false},
                   Case{"already down", false, false, true}}) {
        SCOPED_TRACE(k.what);
        play();
        thief& c = criminal("Thief", {0.0f, 0.0f, 5.0f});
        c.kidnapper = k.kidnapper;
        c.dead = k.alreadyDown;
        frames(1);
        // Raised after the first frame and lowered right after the meeting, so the flag covers the
        // contact alone.
        officer->oneshot = k.shooting;
        meet(c);
        officer->oneshot = false;
        run(1.1);
        EXPECT_EQ(officer->detainee, 0);
        EXPECT_NE(c.object().parent(), &stack());
        // The dead flag proves nothing here, as one case sets it beforehand. An unset player shows
        // that the arrest did not begin.
        EXPECT_EQ(c.player, nullptr);
        EXPECT_EQ(c.getComponent<engine::Rigidbody>()->isKinematic, false);
    }
}

TEST_F(ThiefTest, ACaughtRobberStopsFleeingAndSendsOutTheNextOne) {
    play();
    thief& robber = criminal("Robber", {0.0f, 0.0f, 5.0f});
    robber.thiefrun = true;
    robber.moneypop = &effect(engine.scene(), &robber.object(), "MoneyPop");
    auto& agent = add<engine::NavMeshAgent>(robber.object());
    engine::SceneObject& next = engine.scene().createObject("NextRobber");
    // The next robber starts hidden, so being active afterwards can come from the arrest.
    next.setActive(false);
    robber.nextthief = &next;
    frames(1);
    meet(robber);
    EXPECT_TRUE(robber.moneypop->isPlaying());
    EXPECT_TRUE(agent.isStopped());
    // Stopping alone is not enough: an enabled agent could still move him once he is on the stack.
    EXPECT_FALSE(agent.enabled());
    EXPECT_TRUE(next.activeSelf());
}

TEST_F(ThiefTest, KnockingDownAHostageTakerSetsTheHostageWalkingWithAnEffectAboveIt) {
    play();
    thief& c = criminal("HostageTaker", {0.0f, 0.0f, 5.0f});
    auto& own = c.object().addComponent<Walker>();  // a criminal among the pedestrians
    engine::SceneObject& hostage = engine.scene().createObject("Hostage");
    auto& held = hostage.addComponent<Walker>();
    // The two walkers start in opposite states, hostage held and criminal walking. Both must flip,
    // so acting on the wrong one fails the test.
    held.walking = false;
    hostage.setPosition({1.0f, 0.0f, 6.0f});
    engine.get<engine::AnimatorLibrary>().add(
        "hostage", R"({"parameters": [{"name": "walk1", "type": "bool"}], "default": "stand",
                       "states": [{"name": "stand", "length": 1.0, "loop": true}], "transitions": []})");
    auto& walker = add<engine::Animator>(hostage);
    walker.controller = "hostage";
    c.holder = true;
    c.hostage = &hostage;
    // The effect has no parent and has to be moved to the hostage: from (1, 0, 6) it goes up 2.5
    // to (1, 2.5, 6).
    c.hostagefree = &effect(engine.scene(), nullptr, "HostageFree");
    frames(1);
    meet(c);
    EXPECT_TRUE(walker.getBool("walk1"));
    EXPECT_TRUE(held.walking) << "the freed hostage walks on";
    EXPECT_FALSE(own.walking) << "the knocked-down criminal walks no more";
    EXPECT_TRUE(c.hostagefree->isPlaying());
    EXPECT_TRUE(engine::approximately(c.hostagefree->object().position(), {1.0f, 2.5f, 6.0f}));
}

}  // namespace
}  // namespace game::testing

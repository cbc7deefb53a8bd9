/*
 * Drives a hired officer through his round in a built scene: he chases the criminals on his list
 * in turn, strikes one, carries it to the prison and is paid. The fixture adds him and a hidden
 * group of criminals to the city and prison of its base class, and the tests then step frames and
 * read the outcome from the objects, the saved money and the animation states. The scene is built
 * only when a test starts it, so the positions and the prison's limit have to be changed before
 * that.
 */
#include "game/arrests/policehelper.hpp"

#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// A hired officer on a walkable yard beside the prison, with his criminals waiting in a hidden group.
class PoliceHelperTest : public ArrestsFixture {
protected:
    // Nothing is built here: the base class's scene builder calls `extra` last, once the prison
    // and the player's officer exist.
    PoliceHelperTest() {
        extra = [this](engine::Scene& s) {
            engine::SceneObject& yard = s.createObject("Yard");
            // Inactive while its size is set, so that activating the yard finds the surface at 80
            // by 80 and not at its default.
            yard.setActive(false);
            add<engine::NavSurface>(yard).size = {80.0f, 0.0f, 80.0f};
            yard.setActive(true);

            engine::SceneObject& reserve = s.createObject("Reserve");
            // `reserved`, `reservedAt` and his own list share one order, which lets the tests name
            // a criminal by its index.
            for (std::size_t k = 0; k < reservedAt.size(); ++k)
                reserved.push_back(&criminal(s, "Reserved" + std::to_string(k), reservedAt[k], &reserve));
            reserve.setActive(false);

            engine::SceneObject& h = s.createObject("Helper");
            h.setTag("policehelp");
            h.setPosition({12.0f, 0.0f, 0.0f});
            auto& body = add<engine::Rigidbody>(h);
            body.useGravity = false;
            body.constraints = engine::Rigidbody::kFreezeAll;  // the agent walks him
            add<engine::CapsuleCollider>(h);
            add<engine::NavMeshAgent>(h).speed = 6.0f;
            add<engine::Animator>(h).controller = "helper";
            helper = &add<policehelper>(h);
            engine::SceneObject& carry = s.createObject("Carry", &h);
            carry.setLocalPosition({0.0f, 1.0f, 0.5f});
            helper->detainpoint = &s.createObject("DetainPoint", &carry);
            for (int k = 1; k < 4; ++k) s.createObject("Strap" + std::to_string(k), &carry);
            s.createObject("Stack", &carry);  // child 4: the stack holder
            helper->baton = &s.createObject("Baton", &h);
            helper->baton->setActive(false);
            // The centre of the prison's trigger box, which reaches 2 units to each side, so
            // walking to this point crosses the trigger.
            helper->basep = &s.createObject("DeliveryPoint");
            helper->basep->setPosition(prisonAt);
            for (thief* c : reserved) helper->thiefs.push_back(c);
        };
    }

    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame and one met by the final frame still counts.
    bool runUntil(double seconds, const std::function<bool()>& what) {
        for (int k = 0; k < static_cast<int>(seconds / kDt); ++k) {
            if (what()) return true;
            frames(1);
        }
        return what();
    }
    engine::SceneObject& helperStack() const { return *thief::stackholder(helper->detainpoint); }
    bool onDuty() const { return helper->object().activeSelf(); }
    // The player's officer knocks `c` down where it stands.
    void playerTakes(thief& c) { meet(c); }

    // From his start at (12, 0, 0) these lie 10, 10 and 8 units away. The last is the nearest, so
    // a choice by distance instead of list order would fail the target checks.
    std::vector<Vec3> reservedAt{{12.0f, 0.0f, 10.0f}, {4.0f, 0.0f, 6.0f}, {12.0f, 0.0f, -8.0f}};
    std::vector<thief*> reserved;
    policehelper* helper = nullptr;
};

TEST_F(PoliceHelperTest, HeCatchesHisCriminalCarriesItAloneAndIsPaidEightyAtThePrison) {
    prefs->set("money", 100);
    play();
    thief& first = *reserved[0];
    EXPECT_EQ(helper->target, &first.object());
    EXPECT_EQ(first.object().parent(), nullptr) << "taken out of its hidden group, into the street";
    EXPECT_TRUE(first.object().activeInHierarchy());
    EXPECT_FALSE(reserved[1]->object().activeInHierarchy()) << "the rest of the group stays hidden";
    EXPECT_EQ(first.thiefcount, engine.scene().findByPath("/Reserve"));
    EXPECT_EQ(helper->i, 1);

    // Ten units at speed 6 take about 1.7 s at full speed; the 6 s is only an upper limit.
    ASSERT_TRUE(runUntil(6.0, [&] { return first.dead; })) << "he runs into it";
    EXPECT_EQ(first.player, &helper->object());
    EXPECT_EQ(helper->detainee, 1) << "counted at once";
    EXPECT_FALSE(helper->move);
    EXPECT_TRUE(helper->baton->activeSelf());
    EXPECT_EQ(officer->detainee, 0) << "not the player's";

    run(1.05);
    EXPECT_EQ(first.object().parent(), &helperStack());
    EXPECT_TRUE(engine::approximately(first.object().position(), helper->detainpoint->position()));
    EXPECT_EQ(stateOf(first.object()), "caught");
    EXPECT_FALSE(helper->baton->activeSelf()) << "put away at the end of the strike";
    EXPECT_EQ(stateOf(helper->object()), "carryrun");

    // The wait ends on the frame his count drops to 0, so payment, cell and next target must all
    // be settled by then.
    ASSERT_TRUE(runUntil(8.0, [&] { return helper->detainee == 0; })) << "he walks into the prison";
    EXPECT_EQ(savedMoney(), 180);
    EXPECT_EQ(jail->i, 1);
    EXPECT_EQ(first.object().parent(), nullptr);
    EXPECT_TRUE(engine::approximately(first.object().position(), jail->points[0]->position()));
    EXPECT_EQ(jail->policehelper, &helper->object());
    EXPECT_EQ(helper->target, &reserved[1]->object()) << "and goes for the next";
    EXPECT_TRUE(helper->move);
    frames(2);
    EXPECT_EQ(stateOf(helper->object()), "run");
}

TEST_F(PoliceHelperTest, CriminalsTakenBySomeoneElseAreSkippedAndAtTheEndOfHisListHeGoesOffDuty) {
    play();
    // One further down his list is taken elsewhere: it is skipped when its turn comes.
    reserved[1]->dead = true;
    // The player takes his first criminal before he gets there: he turns to the next free one at once.
    playerTakes(*reserved[0]);
    // `playerTakes` has already run one frame for the contact, so he has two in all to pass over
    // the dead second entry and reach the third.
    frames(1);
    EXPECT_EQ(helper->target, &reserved[2]->object());
    EXPECT_EQ(helper->i, 3) << "his list is used up";
    // His last one is taken too, and he carries none: off duty, instead of chasing it for ever.
    playerTakes(*reserved[2]);
    frames(1);
    EXPECT_FALSE(onDuty());
}

TEST_F(PoliceHelperTest, WithNoCriminalsLeftHeGoesOffDutyOnHisFirstFrame) {
    // With no positions the builder makes no criminals, and his list starts empty.
    reservedAt.clear();
    play();
    EXPECT_FALSE(onDuty());
}

TEST_F(PoliceHelperTest, HeStrikesOnlyHisOwnTargetAndOnlyWhileHeCarriesNone) {
    play();
    thief& first = *reserved[0];
    ASSERT_TRUE(runUntil(6.0, [&] { return first.dead; }));
    // A criminal that is not his target walks into him meanwhile: nobody is struck.
    thief& stranger = criminal("Stranger", helper->object().position() + Vec3{0.0f, 0.0f, 3.0f});
    frames(1);
    // Closer than the 0.9 at which `meet` has two bodies touch, so a missing strike is not for
    // want of contact.
    stranger.object().setPosition(helper->object().position() + Vec3{0.6f, 0.0f, 0.0f});
    frames(2);
    EXPECT_FALSE(stranger.dead);
    EXPECT_EQ(helper->detainee, 1);
}

TEST_F(PoliceHelperTest, APrisonWithItsCellsFullStillPaysEightyAndHidesTheDetainee) {
    // A limit of 0 makes the very first delivery find the prison full, without filling any cells
    // beforehand.
    maxlimit = 0;
    prefs->set("money", 0);
    play();
    ASSERT_TRUE(runUntil(16.0, [&] { return savedMoney() == 80; }));
    EXPECT_FALSE(reserved[0]->object().activeSelf());
    EXPECT_EQ(jail->i, 0);
}

TEST_F(PoliceHelperTest, ACriminalOutsideAnyGroupOnHisListIsASceneError) {
    // Replaces the whole builder instead of adding to it through `extra`: `helper` stays null,
    // which is why he is looked up by path below.
    sceneContent[1] = [this](engine::Scene& s) {
        engine::SceneObject& h = s.createObject("Helper");
        policehelper& p = add<policehelper>(h);
        p.thiefs.push_back(&add<thief>(s.createObject("Loner")));
    };
    // Built in code the rule is not applied; a scene file is checked as it loads.
    const engine::TypeInfo& info = *engine.types().find<policehelper>();
    load(1);
    // Calls the type's first registered check by hand and reads the complaint it returns as text.
    // The index ties this test to the order in which the checks are registered.
    const std::string broken = info.checks()[0](*engine.scene().findByPath("/Helper")->getComponent<policehelper>());
    EXPECT_NE(broken.find("thiefs item 0 (/Loner) is under no group"), std::string::npos) << broken;
}

}  // namespace
}  // namespace game::testing

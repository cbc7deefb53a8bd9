/*
 * Checks the sign over a group of criminals, which shows arrested out of total, and the stars that
 * appear once the group is cleared. withGroup() stores a builder that play() runs with the city,
 * so gang and members are set after play(). Arrests go through the real meeting and landing, while
 * recounts are triggered by name through call().
 */
#include "game/arrests/thiefcount.hpp"

#include "game/arrests/SATRS.hpp"
#include "game/threats/safetyalarm.hpp"
#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class ThiefCountTest : public ArrestsFixture {
protected:
    // A group of `active` criminals standing and `inactive` ones not yet shown, built with the city.
    void withGroup(int active, int inactive = 0, bool save = false) {
        // The counts are captured by value because the builder runs later, inside play(), when the
        // parameters of withGroup() no longer exist.
        extra = [=, this](engine::Scene& s) {
            gang = &group(s, "Gang", {0.0f, 0.0f, 10.0f});
            gang->save = save;
            for (int k = 0; k < active + inactive; ++k) {
                const Vec3 at{3.0f * static_cast<float>(k), 0.0f, 10.0f};
                thief& c = criminal(s, "Member" + std::to_string(k), at, &gang->object());
                if (k >= active) c.object().setActive(false);
                members.push_back(&c);
            }
        };
    }
    // Looks the operation up by name in the component's type information, so a renamed or
    // unregistered one fails here at run time and not at compile time.
    void call(engine::Component& c, const char* op) { c.typeInfo()->op(op)->call(c); }
    bool shown(const engine::Component* c) const { return c->object().activeSelf(); }
    bool clearedLook() const {
        return shown(gang->badge) && !shown(gang->thief) && !shown(gang->thiefcounter);
    }
    // Not the plain negation of clearedLook(): each look fixes all three objects, so a
    // half-switched sign satisfies neither.
    bool countingLook() const {
        return !shown(gang->badge) && shown(gang->thief) && shown(gang->thiefcounter);
    }

    thiefcount* gang = nullptr;
    std::vector<thief*> members;
};

TEST_F(ThiefCountTest, OnItsFirstFrameAGroupCountsItsActiveCriminals) {
    withGroup(3, 1);
    play();
    EXPECT_EQ(gang->thiefcounti, 3);
    EXPECT_EQ(gang->thiefcounter->text(), "0/3");
    EXPECT_TRUE(countingLook());
    EXPECT_FALSE(stars->mainstars[0]->activeSelf());
}

TEST_F(ThiefCountTest, AGroupWithNoActiveCriminalIsClearedAtOnceWithTheCameraStars) {
    withGroup(0, 2);
    safetyalarm* alarm = nullptr;
    // The group's builder is copied before extra is replaced. Calling extra from inside the new
    // builder would call itself without end.
    auto group = extra;
    extra = [&, group](engine::Scene& s) {
        group(s);
        alarm = &add<safetyalarm>(officer->object());
    };
    play();
    EXPECT_EQ(gang->thiefcounter->text(), "0/0");
    EXPECT_TRUE(clearedLook());
    for (engine::SceneObject* star : stars->mainstars) EXPECT_TRUE(star->activeSelf());
    EXPECT_TRUE(alarm->test) << "the officer's district alarm is told";
}

TEST_F(ThiefCountTest, ASavedGroupStaysClearedOnceTheStarLevelIsAboveOne) {
    struct Case {
        bool save;
        int starLevel;
        bool stays;
    };
    // Both conditions are needed: saved at level 2 stays cleared, while saved at level 1 and
    // unsaved at level 3 count again.
    for (Case c : {Case{true, 2, true}, Case{true, 1, false}, Case{false, 3, false}}) {
        SCOPED_TRACE(::testing::Message() << "save " << c.save << " starLevel " << c.starLevel);
        // Each pass builds a new scene, so pointers to the previous scene's criminals must go
        // first.
        members.clear();
        prefs->set("starLevel", c.starLevel);
        withGroup(2, 0, c.save);
        play();
        EXPECT_EQ(clearedLook(), c.stays);
        for (thief* m : members) EXPECT_EQ(m->object().activeSelf(), !c.stays);
    }
}

// Arrested criminals leave the group for the officer's stack; the sign still counts them as arrested
// out of the whole group.
TEST_F(ThiefCountTest, ARecountShowsArrestedOfAllAndLeavesAPoolStarOverAClearedGroup) {
    withGroup(2);
    play();
    meet(*members[0]);
    run(1.1);
    call(*gang, "thiefup1");
    // One arrested plus one left gives the total of 2, although the group itself now holds a
    // single criminal.
    EXPECT_EQ(gang->thiefcounter->text(), "1/2");
    EXPECT_EQ(gang->thiefcounti, 1) << "the group's own count is of those left";
    EXPECT_TRUE(countingLook());
    EXPECT_FALSE(stars->staystars[0]->activeSelf());

    meet(*members[1]);
    run(1.1);
    call(*gang, "thiefup1");
    EXPECT_EQ(gang->thiefcounter->text(), "2/2");
    EXPECT_TRUE(clearedLook());
    EXPECT_TRUE(stars->staystars[0]->activeSelf());
    // The group stands at (0, 0, 10); its star appears 1.5 higher and 5 nearer along z.
    EXPECT_TRUE(engine::approximately(stars->staystars[0]->position(), {0.0f, 1.5f, 5.0f}));
}

TEST_F(ThiefCountTest, UpthiefRecountsTheTotalASecondAfterARecount) {
    withGroup(2);
    play();
    call(*gang, "thiefup1");
    // Hidden after the recount, so the drop from 2 to 1 can come only from the delayed count,
    // between 0.9 s and 1.1 s.
    members[1]->object().setActive(false);
    run(0.9);
    EXPECT_EQ(gang->thiefcounti, 2);
    run(0.2);
    EXPECT_EQ(gang->thiefcounti, 1);
}

TEST_F(ThiefCountTest, ThePoolStarsAreReusedFromTheFirstOnceAllAreOut) {
    play();
    const Vec3 places[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    for (const Vec3& at : places) {
        stars->starpos = at;
        call(*stars, "starstay");
    }
    // Two stars serve three calls: the third takes star 0 again and moves it from x = 1 to x = 3.
    // Star 1 keeps x = 2, and the counter ends at 1.
    EXPECT_TRUE(engine::approximately(stars->staystars[0]->position(), places[2]));
    EXPECT_TRUE(engine::approximately(stars->staystars[1]->position(), places[1]));
    EXPECT_EQ(stars->starcount, 1);
}

}  // namespace
}  // namespace game::testing

/*
 * Plays through the guide line of the first two ranks: it leads to three criminals in turn, then
 * to the prison, and does so twice before it disappears and the barrier opens. The fixture builds
 * the line, the criminals, the delivery point and the barrier through the extra hook, so robbers
 * and the saved rank must be set before play(). The helpers then act the part of the player and
 * compare the line's end points with the objects it should join.
 */
#include "game/progress/tutline.hpp"

#include "engine/render/LineRenderer.hpp"
#include "tests/game/progress/ProgressFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// Added to both ends of the expected line, so the comparison includes the height at which the
// guide draws it.
constexpr Vec3 kUp{0.0f, 0.5f, 0.0f};

class TutlineTest : public ProgressFixture {
protected:
    TutlineTest() {
        extra = [this](engine::Scene& s) {
            engine::SceneObject& o = s.createObject("GuideLine");
            line = &add<engine::LineRenderer>(o);
            guide = &add<tutline>(o);
            guide->mainp = officer;
            // Criminals stand 4 units apart in a row, from x = -10 for the first to x = 10 for the
            // sixth.
            for (int k = 0; k < robbers; ++k)
                guide->robbers.push_back(&criminal(s, "Tutorial" + std::to_string(k), {-10.0f + 4.0f * static_cast<float>(k), 0.0f, -30.0f}));
            guide->basep = &s.createObject("DeliveryPoint");
            guide->basep->setPosition(prisonAt);
            guide->barrier = &s.createObject("Barrier");
            // Hidden at first, so a visible barrier proves that the guide itself put it up.
            guide->barrier->setActive(false);
            guide->lineRenderer = line;
        };
    }

    thief& robber(int k) { return *guide->robbers[static_cast<std::size_t>(k)].get(); }
    // The line is on screen from just above the officer to just above `to`.
    void expectLineTo(const engine::SceneObject& to) {
        ASSERT_TRUE(line->enabled());
        ASSERT_EQ(line->positionCount(), 2u);
        EXPECT_EQ(line->worldPoints()[0], officer->object().position() + kUp);
        EXPECT_EQ(line->worldPoints()[1], to.position() + kUp);
    }
    // Runs into criminal k and waits for the line to move on (a second after the fall).
    void arrest(int k) {
        meet(robber(k));
        EXPECT_FALSE(line->enabled()) << "the line waits while criminal " << k << " falls";
        // Slightly longer than the one-second wait, so the line has moved on when the helper
        // returns.
        run(1.05);
    }

    // Six make two trips of three. Tests that need another number change it before play().
    int robbers = 6;
    engine::LineRenderer* line = nullptr;
    tutline* guide = nullptr;
};

TEST_F(TutlineTest, TheLineLeadsToThreeCriminalsInTurnThenToThePrisonForTwoTrips) {
    play();
    frames(1);
    EXPECT_TRUE(shown(guide->barrier)) << "the rest of the city stays closed";
    expectLineTo(robber(0).object());

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        arrest(k);
        frames(1);
        // Arrests 0 and 1 lead to the next criminal, and the third leads to the prison.
        expectLineTo(k < 2 ? robber(k + 1).object() : *guide->basep);
    }
    EXPECT_EQ(officer->detainee, 3);
    EXPECT_EQ(guide->num, 1);
    frames(20);
    EXPECT_EQ(guide->num, 1) << "a trip is counted once, on the first frame with three";

    // Three deliveries at 0.34 come to 1.02, just enough to fill one bar and raise the rank by
    // one.
    walkIn();
    run(2.5);
    EXPECT_EQ(saved("rank"), 1) << "three at 0.34 of a bar";
    walkOut();
    expectLineTo(robber(3).object());
    EXPECT_TRUE(guide->object().activeSelf());

    for (int k = 3; k < 6; ++k) {
        SCOPED_TRACE(k);
        arrest(k);
    }
    frames(1);
    expectLineTo(*guide->basep);
    // The index stops at 5 and does not move to 6, which would lie past the end of the list.
    EXPECT_EQ(guide->activerob, 5) << "the last criminal stays the one pointed to";
    EXPECT_EQ(guide->num, 2);

    walkIn();
    run(2.5);
    EXPECT_EQ(saved("rank"), 2);
    EXPECT_FALSE(guide->object().activeSelf()) << "no more guiding from rank 2";
    EXPECT_FALSE(shown(guide->barrier)) << "the city opens";
}

TEST_F(TutlineTest, OnStartTheRankDecidesWhereTheLineBeginsOrWhetherItIsThere) {
    struct Case {
        int rank;
        bool there;
        int activerob;
    };
    // Rank 1 begins at criminal 3 because the first three belong to the trip already made. For
    // ranks 2 and 5 the last number is not checked.
    for (Case c : {Case{0, true, 0}, Case{1, true, 3}, Case{2, false, 0}, Case{5, false, 0}}) {
        SCOPED_TRACE(c.rank);
        prefs->set("rank", c.rank);
        play();
        frames(1);
        EXPECT_EQ(guide->object().activeSelf(), c.there);
        EXPECT_EQ(shown(guide->barrier), c.there) << "shown during ranks 0 and 1, else as the scene put it";
        if (c.there) {
            EXPECT_EQ(guide->activerob, c.activerob);
            expectLineTo(robber(c.activerob).object());
        }
    }
}

TEST_F(TutlineTest, TooFewCriminalsTurnTheLineOffWithAWarningButKeepTheBarrier) {
    // At rank 1 the line would begin at index 3, which a list of three does not have.
    robbers = 3;
    prefs->set("rank", 1);
    play();
    run(1.0);
    EXPECT_TRUE(logs.contains("robbers lists 3 criminals, the line needs at least 4"));
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(shown(guide->barrier));
    rise();
    EXPECT_FALSE(shown(guide->barrier)) << "rank 2 still opens the city";
}

TEST_F(TutlineTest, ACriminalGoneFromTheSceneIsPassedOver) {
    play();
    frames(1);
    engine.scene().destroy(robber(0).object());
    // This frame lets the guide notice the loss. It then waits the same second as after an arrest,
    // and robber(0) must not be used any more.
    frames(1);
    run(1.05);
    frames(1);
    expectLineTo(robber(1).object());
}

}  // namespace
}  // namespace game::testing

/*
 * Checks when a gate opens its content, lifts its block and drops its lock panel. Tests fill the
 * gates list, and the extra hook turns each entry into a small object tree when play() builds the
 * scene, so the list and the saved rank must be set first. The checks then read the tree by child
 * position. A gate decides once at start from the saved rank, and again during play in the short
 * window after a rise.
 */
#include "game/progress/rankcheck.hpp"

#include "game/player/VehicleMode.hpp"
#include "tests/game/progress/ProgressFixture.hpp"

namespace game::testing {
namespace {

class RankcheckTest : public ProgressFixture {
protected:
    // A row may leave out trailing ranks: {"Untagged", 2} keeps 100 in the other two, which no
    // rank used in these tests reaches.
    struct Gate {
        const char* tag = "Untagged";
        int unlockrank = 100, unlockrank1 = 100, unlockrank2 = 100;
    };
    RankcheckTest() {
        extra = [this](engine::Scene& s) {
            // Creation order fixes the child indices that open() and blocked() read: Content is 0,
            // Sign 1, Block 2, and Lock comes last. A new child has to go after Block, or both
            // helpers look at the wrong object.
            for (std::size_t k = 0; k < gates.size(); ++k) {
                engine::SceneObject& o = s.createObject("Gate" + std::to_string(k));
                o.setTag(gates[k].tag);
                engine::SceneObject& content = s.createObject("Content", &o);
                content.setActive(false);
                s.createObject("Sign", &o);
                s.createObject("Block", &o);  // child 2: a bridge's block
                auto& indicator = add<engine::OffscreenIndicator>(s.createObject("Indicator", &content));
                indicator.setEnabled(false);
                auto& gate = add<rankcheck>(o);
                gate.unlockrank = gates[k].unlockrank;
                gate.unlockrank1 = gates[k].unlockrank1;
                gate.unlockrank2 = gates[k].unlockrank2;
                gate.canvas = &s.createObject("Lock", &o);
            }
        };
    }

    // Looks the gate up anew on each call, so it stays right after play() has built another scene.
    rankcheck& gate(std::size_t k) { return *engine.scene().findByPath("/Gate" + std::to_string(k))->getComponent<rankcheck>(); }
    bool open(std::size_t k) { return shown(gate(k).object().child(0)); }
    bool blocked(std::size_t k) { return shown(gate(k).object().child(2)); }
    bool locked(std::size_t k) { return shown(gate(k).canvas); }

    std::vector<Gate> gates;
};

TEST_F(RankcheckTest, OnStartAGateOpensAtItsRanksAndBridgesAndBuildingsAlsoLater) {
    struct Case {
        const char* what;
        Gate gate;
        int rank;
        bool open, blocked;
        float bar;  // added to the officer's rank bar
    };
    // Plain gates need an exact match, while bridges and buildings also accept a higher rank. In
    // the last row the ranks are 3, 1 and 100: rank 2 is past the second but below the first, so
    // the building stays shut.
    const Case cases[] = {
        {"unused unlock ranks never match", {}, 0, false, true, 0.0f},
        {"its rank", {"Untagged", 2}, 2, true, true, 0.0f},
        {"its second rank", {"Untagged", 1, 3}, 3, true, true, 0.0f},
        {"its third rank", {"Untagged", 1, 2, 4}, 4, true, true, 0.0f},
        {"a later rank does not open a plain gate", {"Untagged", 2}, 3, false, true, 0.0f},
        {"a drop-off at its rank pays a bar instead", {"policeout", 2}, 2, false, true, 1.0f},
        {"a drop-off at a later rank does nothing", {"policeout", 2}, 3, false, true, 0.0f},
        {"a bridge at a later rank", {"bridge", 2}, 4, true, false, 0.0f},
        {"a bridge before its rank", {"bridge", 3}, 2, false, true, 0.0f},
        {"a building at a later rank", {"building", 2}, 5, true, true, 0.0f},
        {"a building is measured from its first unlock rank", {"building", 3, 1}, 2, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gates = {c.gate};
        prefs->set("rank", c.rank);
        play();
        EXPECT_EQ(open(0), c.open);
        EXPECT_EQ(blocked(0), c.blocked);
        // Both ways of losing the panel are covered: the drop-off at its rank stays closed but
        // earns 1.0, so its panel goes, while the bridge before its rank does neither and keeps
        // it.
        EXPECT_EQ(locked(0), !c.open && c.bar == 0.0f) << "the lock panel goes when the gate opens or pays";
        EXPECT_FLOAT_EQ(officer->ranks, c.bar);
    }
}

TEST_F(RankcheckTest, DuringPlayAGateOpensOnlyInTheWindowAfterARiseAndOnlyAtItsRank) {
    // By index: plain gates for ranks 2 and 3, a bridge for 2, a building for 1 and a drop-off for
    // 2. Starting at rank 1 opens the building alone, which leaves the others for the rises below.
    gates = {{"Untagged", 2}, {"Untagged", 3}, {"bridge", 2}, {"building", 1}, {"policeout", 2}};
    prefs->set("rank", 1);
    play();
    EXPECT_TRUE(open(3)) << "the building opened at start";
    run(1.0);

    rise();  // rank 2
    EXPECT_TRUE(open(0));
    EXPECT_FALSE(open(1));
    EXPECT_TRUE(open(2));
    EXPECT_FALSE(blocked(2)) << "the bridge's block is lifted";
    EXPECT_TRUE(open(4)) << "a drop-off reached during play opens; only a start pays";
    EXPECT_FLOAT_EQ(officer->ranks, 0.0f);

    // The saved rank moving on by itself opens nothing: the gates look only in the window.
    run(0.6);
    // The officer's rankcheck flag marks the window. It has to be down before the saved rank is
    // changed by hand, or gate 1 could open for the wrong reason.
    EXPECT_FALSE(officer->rankcheck);
    prefs->set("rank", 3);
    run(1.0);
    EXPECT_FALSE(open(1));
    // Starts a new window with rank 3 already saved, so gate 1 finds its exact rank on the next
    // frame.
    officer->ranktext();
    frames(1);
    EXPECT_TRUE(open(1));
}

TEST_F(RankcheckTest, AGateOpenedAtRankTwoShowsItsIndicatorOnceTheOfficerDrives) {
    gates = {{"policeout", 2}, {"Untagged", 3}};
    prefs->set("rank", 1);
    play();
    rise();
    auto* first = gate(0).object().getComponentInChildren<engine::OffscreenIndicator>(true);
    // tut marks a gate that waits for the officer to drive. Boarding turns the indicator on and
    // clears the mark, so the two are never expected to be set together.
    EXPECT_TRUE(gate(0).tut);
    EXPECT_FALSE(first->enabled());
    VehicleMode::board(*officer, Vehicle::Car);
    frames(1);
    EXPECT_TRUE(first->enabled());
    EXPECT_FALSE(gate(0).tut);

    // Back on foot for the second rise, so that boarding again would give gate 1, opened at rank
    // 3, the same chance to show its indicator.
    VehicleMode::leave(*officer);
    rise();
    VehicleMode::board(*officer, Vehicle::Car);
    frames(1);
    EXPECT_TRUE(open(1));
    EXPECT_FALSE(gate(1).object().getComponentInChildren<engine::OffscreenIndicator>(true)->enabled())
        << "only a rank-2 gate points the driver to itself";
}

TEST_F(RankcheckTest, WithoutAnOfficerAGateStillDecidesAtStart) {
    gates = {{"Untagged", 0}};
    // The capture copies the old hook before the assignment replaces it. Calling extra from inside
    // the new lambda would make it call itself without end.
    extra = [this, build = extra](engine::Scene& s) {
        build(s);
        officer->object().setTag("Untagged");
    };
    play();
    frames(5);
    EXPECT_TRUE(open(0));
    EXPECT_TRUE(logs.contains("rankcheck on /Gate0: no officer"));
}

}  // namespace
}  // namespace game::testing

/*
 * Drives deliveries of arrested criminals into the jail and checks cells, money, rank bar, panel
 * and flying bills. A test saves keys and fixture settings first, because play() builds the scene
 * from them, then stacks detainees with carrying() and moves the officer with walkIn() and
 * walkOut(). Entry pays for the stack and jails its top detainee, later steps take one more every
 * 0.2 s, and a closing step resets the officer's count. The timed checks sit between those steps,
 * so changing the step length or the frame length means retiming them.
 */
#include "game/arrests/prison.hpp"

#include <set>

#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// Stands in for the mugging witnesses until street crimes arrive.
struct WitnessList : engine::Component, Witnesses {
    // Counts the calls to enablWit(), so a test can tell one notification from none or several.
    int told = 0;
    void dismiss(engine::SceneObject& witness) override { witness.setActive(false); }
    void enablWit() override { ++told; }
};

// Adds checks on where a prisoner stands and what the last interstitial reported. The helpers read
// the current jail, so they are valid after play() and follow each restart.
class PrisonTest : public ArrestsFixture {
protected:
    Vec3 cell(int k) const { return jail->points[static_cast<std::size_t>(k)]->position(); }
    // Jailed means detached from the stack, standing on the cell's point and turned by 180
    // degrees. The parent test matters because a detainee still on the stack would otherwise be
    // judged by position alone.
    bool inCell(const thief& c, int k) const {
        return c.object().parent() == nullptr && engine::approximately(c.object().position(), cell(k)) &&
               engine::approximately(c.object().rotation(), engine::Quat::euler(0.0f, 180.0f, 0.0f));
    }
    std::string placement() { return param(interstitials().interstitial, "placement"); }
};

TEST_F(PrisonTest, FromRankOneFourPrisonersAlreadySitInTheFirstCells) {
    for (int rank : {0, 1, 3}) {
        SCOPED_TRACE(rank);
        prefs->set("rank", rank);
        play();
        // The counter i is also the index of the next free cell: at rank 1 it starts at 4, so the
        // first delivery goes to cell 4 and the seated figures keep cells 0 to 3.
        EXPECT_EQ(jail->i, rank > 0 ? 4 : 0);
        for (engine::SceneObject* figure : jail->prisoners) EXPECT_EQ(figure->activeSelf(), rank > 0);
    }
}

TEST_F(PrisonTest, WalkingInEmptyHandedShowsThePanelUntilTheOfficerLeaves) {
    struct Case {
        int rank;
        const char* text;
    };
    // The count on the panel is the jail's counter, hence 0 at rank 0 and 4 at rank 1. From the
    // rank 2 case the text is a plain request without numbers.
    for (Case c : {Case{0, "0/6\n罪犯"}, Case{1, "4/6\n罪犯"}, Case{2, "带来\n罪犯"}}) {
        SCOPED_TRACE(c.rank);
        prefs->set("rank", c.rank);
        prefs->set("money", 100);
        play();
        walkIn();
        EXPECT_TRUE(jail->canvas->activeSelf());
        EXPECT_EQ(panelText(), c.text);
        EXPECT_EQ(savedMoney(), 100);
        // With nothing delivered no bill run may start, even though the panel does come up.
        EXPECT_FALSE(jail->moneygo);
        walkOut();
        EXPECT_FALSE(jail->canvas->activeSelf());
    }
}

TEST_F(PrisonTest, ADeliveryPaysAtOnceAndJailsTheTopDetaineeEveryFifthOfASecond) {
    play();
    std::vector<thief*> held = carrying(3);
    officer->arrow->setActive(true);
    frames(1);
    walkIn();
    // The whole stack is paid before the later detainees reach their cells: 100 + 180 = 280 while
    // two are still carried.
    EXPECT_EQ(savedMoney(), 100 + 3 * 60) << "paid on entry";
    // Each detainee adds 0.34 to the bar, so three give 1.02.
    EXPECT_NEAR(officer->ranks, 1.02f, 1e-4f);
    EXPECT_FALSE(officer->arrow->activeSelf());
    EXPECT_FALSE(jail->canvas->activeSelf()) << "a delivery does not bring up the panel";
    // Entry itself performs the first step, so one detainee is already in cell 0 and two remain.
    EXPECT_TRUE(inCell(*held[2], 0)) << "the top of the stack goes first";
    EXPECT_EQ(stack().childCount(), 2u);
    EXPECT_TRUE(officer->detainscore->isPlaying());

    frames(5);  // halfway to the next step
    EXPECT_EQ(stack().childCount(), 2u);
    frames(10);
    EXPECT_TRUE(inCell(*held[1], 1));
    EXPECT_EQ(officer->detainee, 3) << "the count stays until the stack is empty";
    frames(10);
    EXPECT_TRUE(inCell(*held[0], 2));
    EXPECT_EQ(stateOf(held[0]->object()), "prison");
    EXPECT_TRUE(officer->carry);
    // The last jailing does not end the delivery. One more step finds the stack empty, and that
    // step clears the count and the carry flag and reports the interstitial.
    frames(10);
    EXPECT_EQ(officer->detainee, 0);
    EXPECT_FALSE(officer->carry);
    EXPECT_EQ(jail->i, 3);
    EXPECT_EQ(placement(), "imprisoning");
    EXPECT_FALSE(jail->delivering());
    EXPECT_EQ(savedMoney(), 100 + 3 * 60);
}

// Two detainees are worth 2 * 0.34 = 0.68 at ranks 0 and 1, and nothing at ranks 2 and 4.
TEST_F(PrisonTest, TheRankBarGrowsOnlyDuringTheFirstTwoRanks) {
    struct Case {
        int rank;
        float bars;
    };
    for (Case c : {Case{0, 0.68f}, Case{1, 0.68f}, Case{2, 0.0f}, Case{4, 0.0f}}) {
        SCOPED_TRACE(c.rank);
        prefs->set("rank", c.rank);
        // Rank 1 starts with four cells taken, so two more bring the counter to 6, which a limit
        // of 8 still admits.
        maxlimit = 8;
        play();
        carrying(2);
        walkIn();
        EXPECT_NEAR(officer->ranks, c.bars, 1e-4f);
    }
}

TEST_F(PrisonTest, AtRankOneEachDetaineeJailedPastTheSeventhCellAddsAWholeBar) {
    prefs->set("rank", 1);
    // Five carried on top of four seated need nine places. The limit and the number of cells are
    // raised together so that none of the five is hidden in the first cell.
    capacity = 5;
    maxlimit = 10;
    cells = 10;
    play();
    carrying(5);
    walkIn();
    EXPECT_NEAR(officer->ranks, 5 * 0.34f, 1e-4f);
    // Cells 4..8 fill; the steps that find the counter at 8 and 9 add a bar each.
    run(1.3);
    EXPECT_EQ(jail->i, 9);
    EXPECT_EQ(officer->detainee, 0);
    // Entry gives 5 * 0.34 = 1.70 and the two late steps add 2, so the bar ends at 3.70.
    EXPECT_NEAR(officer->ranks, 5 * 0.34f + 2.0f, 1e-3f);
    // The shown count is not capped at the goal: nine prisoners read as 9 out of 6.
    EXPECT_EQ(panelText(), "9/6\n罪犯");
}

TEST_F(PrisonTest, BeyondTheLastCellDetaineesWaitHiddenInTheFirstAndAreStillPaid) {
    // With a limit of 2, the top two detainees take cells 0 and 1. The third finds the counter at
    // the limit, goes to cell 0 switched off, and leaves the counter at 2.
    maxlimit = 2;
    play();
    std::vector<thief*> held = carrying(3);
    walkIn();
    run(0.7);
    EXPECT_TRUE(inCell(*held[2], 0));
    EXPECT_TRUE(inCell(*held[1], 1));
    EXPECT_TRUE(held[2]->object().activeSelf());
    EXPECT_TRUE(inCell(*held[0], 0));
    EXPECT_FALSE(held[0]->object().activeSelf());
    EXPECT_EQ(jail->i, 2);
    EXPECT_EQ(savedMoney(), 100 + 3 * 60);
    EXPECT_EQ(officer->detainee, 0);
}

TEST_F(PrisonTest, SuspectsAndFleeingRobbersEarnABonusAsTheyAreJailed) {
    struct Case {
        const char* what;
        bool suspect;
        bool robber;
        int paid;
    };
    // The bonus comes on top of the 60 paid for any detainee: 400 more for a suspect, 300 more for
    // a fleeing robber. A single detainee is jailed on entry, so both sums are visible straight
    // after walkIn().
    for (Case c : {Case{"plain", false, false, 60}, Case{"suspect", true, false, 460},
                   Case{"robber", false, true, 360}}) {
        SCOPED_TRACE(c.what);
        prefs->set("money", 100);
        play();
        thief& held = *carrying(1)[0];
        held.suspect = c.suspect;
        held.thiefrun = c.robber;
        engine::SceneObject& witnesses = engine.scene().createObject("Witnesses");
        auto& list = witnesses.addComponent<WitnessList>();
        // The witness is a child of the object holding the list, which keeps the two linked
        // through the hierarchy.
        engine::SceneObject& witness = engine.scene().createObject("Witness", &witnesses);
        held.witness = &witness;
        walkIn();
        EXPECT_EQ(savedMoney(), 100 + c.paid);
        EXPECT_EQ(witness.activeSelf(), !c.suspect) << "a jailed suspect's witness goes home";
        EXPECT_EQ(list.told, c.suspect ? 1 : 0) << "and the next witness may come";
        EXPECT_EQ(officer->susScore->isPlaying(), c.suspect);
    }
}

TEST_F(PrisonTest, OneBillMoreThanTheDetaineesFliesToTheOfficerAndReturns) {
    play();
    carrying(2);
    walkIn();
    std::set<int> flown;
    // Bills may be out for just a few frames, so every frame is sampled and the indexes are
    // gathered in a set. The cap of 200 frames turns a run that does not end into a failed check
    // instead of a hang.
    for (int k = 0; k < 200 && jail->moneygo; ++k) {
        for (int b = 0; b < bills; ++b)
            if (jail->money[static_cast<std::size_t>(b)]->activeSelf()) flown.insert(b);
        frames(1);
    }
    EXPECT_FALSE(jail->moneygo);
    EXPECT_EQ(jail->mo, 0);
    EXPECT_EQ(flown, (std::set<int>{0, 1, 2}));
    for (engine::SceneObject* bill : jail->money) {
        EXPECT_FALSE(bill->activeSelf());
        // Each bill must be back at its starting local position, or the next run would begin from
        // wherever the last one stopped.
        EXPECT_TRUE(engine::approximately(bill->localPosition(), jail->fmoneypos));
    }
}

// Criminals met within the same second all join the stack, so a delivery can outnumber the bills.
TEST_F(PrisonTest, AStackLargerThanTheBillsEndsTheRunAtTheLastBill) {
    // Four detainees would call for five bills, but the run has to stop at index 2. The payment
    // does not depend on the bills: 100 + 240 = 340.
    bills = 3;
    play();
    carrying(4);
    walkIn();
    std::set<int> flown;
    for (int k = 0; k < 300 && jail->moneygo; ++k) {
        for (int b = 0; b < bills; ++b)
            if (jail->money[static_cast<std::size_t>(b)]->activeSelf()) flown.insert(b);
        frames(1);
    }
    EXPECT_FALSE(jail->moneygo);
    EXPECT_EQ(flown, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(savedMoney(), 100 + 4 * 60);
}

TEST_F(PrisonTest, WalkingOutAndBackInDuringADeliveryPaysNothingMore) {
    play();
    std::vector<thief*> held = carrying(3);
    walkIn();
    walkOut();
    // Three frames are less than one step, so the second entry falls in the middle of the first
    // delivery, with two detainees still stacked.
    frames(3);
    walkIn();
    EXPECT_EQ(savedMoney(), 100 + 3 * 60);
    EXPECT_NEAR(officer->ranks, 1.02f, 1e-4f);
    EXPECT_TRUE(jail->canvas->activeSelf()) << "the entry still shows the panel";
    run(1.0);
    // Cells fill from the top of the stack down, so cell k holds the detainee at index 2 - k.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(inCell(*held[static_cast<std::size_t>(2 - k)], k)) << k;
    EXPECT_EQ(jail->i, 3) << "one delivery, not two";
    EXPECT_EQ(officer->detainee, 0);
    EXPECT_EQ(savedMoney(), 100 + 3 * 60);

    // Once it is over, the next criminals are paid for as usual.
    walkOut();
    carrying(1);
    walkIn();
    EXPECT_EQ(savedMoney(), 100 + 4 * 60);
}

TEST_F(PrisonTest, ACriminalLandingOnTheStackDuringADeliveryIsJailedPaidAndCounted) {
    play();
    thief& late = criminal("Late", {30.0f, 0.0f, 10.0f});
    std::vector<thief*> held = carrying(2);
    frames(1);
    meet(late);
    // He needs one second to land, so 0.85 s leaves him airborne at entry. He lands roughly 0.15 s
    // later, before the step at 0.2 s, and is on top when that step picks the next prisoner.
    run(0.85);
    walkIn();  // the late one lands on the stack a moment later
    EXPECT_EQ(savedMoney(), 100 + 2 * 60);
    run(0.3);
    EXPECT_TRUE(inCell(late, 1)) << "jailed with the others, as the top of the stack";
    run(0.4);
    EXPECT_EQ(jail->i, 3);
    EXPECT_EQ(savedMoney(), 100 + 3 * 60) << "three jailed, three paid";
    EXPECT_NEAR(officer->ranks, 3 * 0.34f, 1e-4f) << "the rank bar counts him too";
    run(0.2);
    EXPECT_EQ(officer->detainee, 0);
    EXPECT_FALSE(officer->carry);
    EXPECT_EQ(savedMoney(), 100 + 3 * 60) << "each paid once";
}

TEST_F(PrisonTest, ACriminalLandingAfterTheDeliveryIsDeliveredWhileTheOfficerStaysOnThePad) {
    play();
    thief& late = criminal("Late", {30.0f, 0.0f, 10.0f});
    carrying(1);
    frames(1);
    meet(late);
    walkIn();
    // One detainee is jailed on entry and the closing step follows 0.2 s later. At 0.4 s the
    // delivery has ended while the late one is still falling, which is the gap this test needs.
    run(0.4);
    ASSERT_FALSE(jail->delivering()) << "the delivery is over before he lands";
    EXPECT_EQ(savedMoney(), 100 + 60);
    run(0.8);
    EXPECT_TRUE(inCell(late, 1)) << "he is jailed without the officer walking off and back";
    run(0.3);
    EXPECT_EQ(savedMoney(), 100 + 2 * 60);
    EXPECT_EQ(officer->detainee, 0);
    EXPECT_FALSE(officer->carry);

    // Walking off and back with nothing on the stack pays nothing more.
    walkOut();
    walkIn();
    run(0.5);
    EXPECT_EQ(savedMoney(), 100 + 2 * 60);
}

TEST_F(PrisonTest, ArrestedCriminalsAreDeliveredAndPaidFromTheStreetToTheCells) {
    extra = [this](engine::Scene& s) {
        thiefcount& gang = group(s, "Gang", {0.0f, 0.0f, 10.0f});
        for (int k = 0; k < 3; ++k)
            criminal(s, "Member" + std::to_string(k), {4.0f * static_cast<float>(k), 0.0f, 10.0f}, &gang.object());
    };
    play();
    engine::SceneObject& gang = *engine.scene().findByPath("/Gang");
    // Collected before the arrests, since an arrest moves a criminal out from under the gang and a
    // later search would miss him.
    std::vector<thief*> members = gang.getComponentsInChildren<thief>();
    ASSERT_EQ(members.size(), 3u);
    for (thief* m : members) {
        meet(*m);
        // Slightly more than the one second fall, so each member has landed before the next is met
        // and the stacking order equals the meeting order.
        run(1.1);
    }
    EXPECT_EQ(officer->detainee, 3);
    walkIn();
    run(1.0);
    EXPECT_EQ(savedMoney(), 100 + 180);
    EXPECT_EQ(officer->detainee, 0);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(inCell(*members[static_cast<std::size_t>(2 - k)], k)) << k;
    EXPECT_EQ(gang.getComponentsInChildren<thief>().size(), 0u);
}

}  // namespace
}  // namespace game::testing

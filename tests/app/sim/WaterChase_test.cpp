// The boat mission played headless from a fresh save with the boat dock bought: the officer walks onto
// the boat's pad, sits in the police boat and rams the fleeing boat it brings on until it sinks.
#include <gtest/gtest.h>

#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

using testing::readScript;

class WaterChase : public testing::RunFixture {};

TEST_F(WaterChase, TheBoatIsBoardedAtItsPadAndRamsTheFirstFleeingBoatUntilItSinks) {
    Result r = run("1", readScript("city_boat_chase.jsonl"), 45.0);
    ASSERT_EQ(r.status, 0) << r.text();
    auto walks = r.ofType("walk_to");
    ASSERT_GE(walks.size(), 1u) << r.text();
    EXPECT_EQ(walks[0]["result"], "arrived") << "he got in on the pad";
    EXPECT_EQ(r.lastField("/Officer#policemain.boatdrive"), true);
    EXPECT_EQ(r.lastField("/WaterChase/Boats#seacheck.i"), 1) << "boarding brings on one boat";
    EXPECT_EQ(r.lastField("/WaterChase/Boats/Boat0#boat.dead"), true) << "seven rams sink it";
    EXPECT_EQ(r.lastField("$prefs.money"), 100 + 350);
}

}  // namespace
}  // namespace sim

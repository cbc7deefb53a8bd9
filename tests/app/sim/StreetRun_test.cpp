// Street life in the real city as a script walks the officer through it.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

using testing::readScript;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StreetRun : public testing::RunFixture {};

TEST_F(StreetRun, GroupsShowNearTheOfficerAndTheRiotFallsToHisBlowsPayingForEachRioter) {
    Result r = run("1", readScript("city_street_life.jsonl"), 40.0);
    ASSERT_EQ(r.status, 0) << r.text();
    std::vector<nlohmann::json> seen;
    // The printed fields are taken in the order of the script's prints, so the indexes below
    // depend on that order.
    for (const auto& l : r.ofType("field")) seen.push_back(l["value"]);
    ASSERT_EQ(seen.size(), 6u) << r.text();
    EXPECT_EQ(seen[0], true) << "the east road's group beside him";
    EXPECT_EQ(seen[1], false) << "the north road's too far";
    EXPECT_EQ(seen[2], true) << "on the north road its group shows";
    EXPECT_EQ(seen[3], false) << "and the east road's goes";
    EXPECT_EQ(seen[4], false) << "a fallen rioter shrinks away out of the riot";
    const float health = seen[5].get<float>();
    EXPECT_LT(health, 1.0f) << "the rioters' blows landed";
    // The health lost must be a multiple of 0.05. The added 1e-4 keeps rounding from dropping the
    // remainder to just under 0.05: a loss of 0.15 leaves about 0.0001, within the tolerance.
    EXPECT_NEAR(std::fmod(1.0f - health + 1e-4f, 0.05f), 0.0f, 1e-3f) << "0.05 each";
    int rioters = 0, previous = 0;
    for (const auto& l : r.ofType("pref")) {
        if (l["key"] != "money") continue;
        const int money = l["value"].get<int>();
        // A rioter is recognised by a rise of exactly 110 between two money saves, so other income
        // is not counted.
        rioters += money - previous == 110 ? 1 : 0;
        previous = money;
    }
    EXPECT_GE(rioters, 1) << r.text();
}

}  // namespace
}  // namespace sim

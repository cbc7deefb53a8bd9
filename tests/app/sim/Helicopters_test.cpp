// The helicopters played headless on the city: a chase flight launched from its button that wrecks
// both targets and ends by itself, a SWAT flight whose four officers land, fight and are taken back,
// and the street reward pads' videos.
#include <gtest/gtest.h>

#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

using testing::readScript;

class Helicopters : public testing::RunFixture {};

// The flags and the money come from the trace that run() collects, so a path the script never
// printed reads as null and fails the comparison with true or false. The last value of each path
// is the one that counts, since it shows the state after the flight.
TEST_F(Helicopters, AChaseFlightFromTheCityButtonWrecksBothTargetsAndEndsByItself) {
    Result r = run("1", readScript("city_heli_chase.jsonl"), 60.0);
    ASSERT_EQ(r.status, 0) << r.text();
    EXPECT_EQ(r.lastField("/Helicopters/Targets/T0/Car#carchaseai.dead"), true) << r.text();
    EXPECT_EQ(r.lastField("/Helicopters/Targets/T1/Car#carchaseai.dead"), true);
    EXPECT_EQ(r.lastField("/Officer#policemain.helifly"), false) << "the flight ended by itself";
    // Comes to 800: a base of 100 and 350 for each of the two wrecked targets.
    EXPECT_EQ(r.lastField("$prefs.money"), 100 + 2 * 350);
    EXPECT_EQ(r.lastField("$prefs.helidanger"), 2);
    // Index 1 of a position is the height. A bound is used because the helicopter need not rest at
    // exactly 0.
    EXPECT_LT(r.lastField("/East/District/Helipad/Heli1.position")[1].get<double>(), 1.0) << "parked again";
}

// The first value printed for a path shows the flight under way and the last shows it over. So
// helifly1 goes from true to false, and swatnum from 4 officers to 0.
TEST_F(Helicopters, ASwatFlightLandsFourOfficersWhoFightTheGangAndAreTakenBack) {
    Result r = run("1", readScript("city_swat.jsonl"), 60.0);
    ASSERT_EQ(r.status, 0) << r.text();
    EXPECT_EQ(r.firstField("/Officer#policemain.helifly1"), true) << r.text();
    EXPECT_EQ(r.lastField("/Swat0#swatdispatch.shootready"), true);
    EXPECT_EQ(r.lastField("/Swat0.position")[1], 0.0) << "on the ground";
    EXPECT_EQ(r.firstField("/West/District/Helipad/Heli2#policeheli.swatnum"), 4);
    EXPECT_EQ(r.firstField("/Helicopters/DropZones/Zone0.tag"), "Untagged");
    EXPECT_EQ(r.lastField("/Helicopters/StreetGangs/Gang0/Gangster0#enemyonfoot.dead"), true) << "the officers shot";
    EXPECT_EQ(r.lastField("/Officer#policemain.helifly1"), false);
    EXPECT_EQ(r.lastField("/West/District/Helipad/Heli2#policeheli.swatnum"), 0);
    EXPECT_EQ(r.lastField("/West/District/Helipad/Heli2/Swats/Swat3.activeSelf"), false) << "back in the cabin";
    EXPECT_EQ(r.lastField("/Helicopters/DropZones/Zone0.tag"), "heliswat") << "ready for the next flight";
    EXPECT_EQ(r.lastField("/Helicopters/StreetGangs/Gang0.activeSelf"), false);
}

TEST_F(Helicopters, TheMoneyPadPaysForAVideoAndOffersItselfAgainLaterAndTheSwatPadSendsItsGunman) {
    Result r = run("0", readScript("city_swat_pads.jsonl"), 125.0);
    ASSERT_EQ(r.status, 0) << r.text();
    // Only differences within a pair are compared, so money that changes between the two videos
    // does not matter.
    std::vector<int> money;  // before and after each of the two videos
    // A null means nothing has been saved under the key yet, which counts as the 100 used as the
    // base in the chase test: null followed by 600 gives the expected 500.
    for (const auto& l : r.ofType("field"))
        if (l["field"] == "$prefs.money") money.push_back(l["value"].is_null() ? 100 : l["value"].get<int>());
    // Must stop the test when it fails, because the checks below index up to money[3].
    ASSERT_EQ(money.size(), 4u) << r.text();
    EXPECT_EQ(money[1] - money[0], 500);
    EXPECT_EQ(r.firstField("/Helicopters/RewardPads/Pads/MoneyPad#swatenable.inmove"), true);
    EXPECT_EQ(r.firstField("/Helicopters/RewardPads/Pads/MoneyPad/Marker.activeSelf"), false);
    EXPECT_EQ(r.lastField("/Helicopters/RewardPads/Pads/MoneyPad#swatenable.inmove"), false) << "45 s later";
    EXPECT_EQ(r.lastField("/Helicopters/RewardPads/Pads/MoneyPad/Offer.activeSelf"), true);
    EXPECT_EQ(money[3] - money[2], 500) << "and pays again";
    EXPECT_EQ(r.lastField("/Helicopters/RewardPads/Pads/SwatPad#swatenable.inmove"), true);
    EXPECT_EQ(r.lastField("/Helicopters/RewardPads/Pads/SwatPad/Gunman#gunman.move"), true) << "off to the gang";
    EXPECT_EQ(r.lastField("/Helicopters/RewardPads/Pads/SwatPad/Gunman#Rigidbody.isKinematic"), false);
}

}  // namespace
}  // namespace sim

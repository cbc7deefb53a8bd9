// The police car played headless: boarded, driven with the thumb into a fleeing car until it is
// wrecked, left at a drop-off, shot at by a heavy car; and the car shop's videos and the chosen car
// driven after a restart.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

using testing::readScript;

class CarChase : public testing::RunFixture {};

TEST_F(CarChase, ARankTwoOfficerBoardsRamsALimousineToWreckageLeavesAtADropOffAndSurvivesAHeavyCar) {
    Result r = run("1", readScript("city_car_chase.jsonl"), 60.0);
    ASSERT_EQ(r.status, 0) << r.text();
    // Every walk arrives up to the heavy car, which he only keeps close to.
    auto walks = r.ofType("walk_to");
    ASSERT_GE(walks.size(), 10u) << r.text();
    for (const auto& w : walks) {
        if (w["to"] == "/Traffic/Region1Heavy/Heavy0") continue;
        EXPECT_EQ(w["result"], "arrived") << w.dump();
    }

    EXPECT_EQ(r.printed("/Officer#policemain.cardrive"), (std::vector<nlohmann::json>{true, false})) << "in, then out";
    EXPECT_EQ(r.printed("/Station1/PoliceCars/Car0#Rigidbody.isKinematic"), (std::vector<nlohmann::json>{false, true}));
    EXPECT_EQ(r.lastField("/Chase/CarTrail/Tile0#pave.enabled"), false) << "stepped on, the tile blinks no more";
    EXPECT_EQ(r.lastField("/Chase/CarTrail/Tile2#MeshRenderer.material"), "tile_on");
    EXPECT_EQ(r.lastField("/Chase/LimoStop/Limousine#carchaseai.dead"), true) << "three rams wreck it";
    EXPECT_EQ(r.lastField("$prefs.money"), 100 + 300) << "the wreck pays 300";
    EXPECT_EQ(r.lastField("/RankGates/ExitWest/DropOff.activeSelf"), false) << "the drop-off is used up";
    // Rank 2: the east drop-off's bar on the start, the wreck's bar and the drop-off's bar.
    EXPECT_EQ(r.lastPref("rank"), 5);

    EXPECT_EQ(r.lastField("/Traffic/Region1Heavy/Heavy0#carchaseai.gunshoot"), true) << "it fires while he is near";
    const double health = r.lastField("/Station1/PoliceCars/Car0/Bars/Health/Fill#Image.fillAmount").get<double>();
    EXPECT_LT(health, 1.0) << "the machine gun hit the police car";
    EXPECT_GT(health, 0.0);
    const double hits = (1.0 - health) / 0.01;
    EXPECT_NEAR(hits, std::round(hits), 1e-3) << "0.01 a hit";
    EXPECT_EQ(r.lastField("/Officer#policemain.dead"), false) << "fewer than 101 hits: he lives";
}

TEST_F(CarChase, TheCarShopUnlocksCarTwoForAVideoAndCarFourForTwoAndTheChosenCarIsDrivenAfterARestart) {
    Result shop = run("0", readScript("city_car_shop.jsonl"), 60.0);
    ASSERT_EQ(shop.status, 0) << shop.text();
    EXPECT_EQ(shop.lastField("/CarShopHud/Panel.activeSelf"), true);
    EXPECT_EQ(shop.lastField("/CarShopHud/Panel/Car2/Caption/Label#Text.text"), "使用中") << "car 2, just unlocked, is in use";
    EXPECT_EQ(shop.printed("/CarShopHud/Panel/Car4/Count#Text.text"), (std::vector<nlohmann::json>{"1/2"}));
    EXPECT_EQ(shop.lastField("/CarShopHud/Panel/Car4/Caption/Label#Text.text"), "使用中");
    EXPECT_EQ(shop.lastField("/CarShopHud/Panel/Car4/Count.activeSelf"), false);
    EXPECT_EQ(shop.lastPref("car2"), 1);
    EXPECT_EQ(shop.lastPref("carad"), 2);
    EXPECT_EQ(shop.lastPref("car"), 3);
    EXPECT_EQ(shop.lastField("/Station1/PoliceCars/Car3.activeSelf"), true);
    EXPECT_EQ(shop.lastField("/Station1/PoliceCars/Car0.activeSelf"), false);

    game.reset();  // the app closes; the chosen car comes back with the save
    trace.str("");
    Result again = run("1", R"({"at": 0.5, "walk_to": "/Station1/PoliceCars/Car3", "radius": 0.3, "timeout": 8}
{"print": "/Officer#policemain.cardrive"}
{"print": "/Station1/PoliceCars/Car3.position"}
{"walk_to": [20, 0, -18], "radius": 2, "timeout": 15}
{"print": "/Station1/PoliceCars/Car3.position"}
)", 25.0);
    ASSERT_EQ(again.status, 0) << again.text();
    EXPECT_EQ(again.lastField("/Officer#policemain.cardrive"), true);
    for (const auto& w : again.ofType("walk_to")) EXPECT_EQ(w["result"], "arrived") << w.dump();
    auto at = again.printed("/Station1/PoliceCars/Car3.position");
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GT(std::hypot(at[1][0].get<double>() - at[0][0].get<double>(), at[1][2].get<double>() - at[0][2].get<double>()), 10.0)
        << "the thumb drives car 4";
}

}  // namespace
}  // namespace sim

// The city grown headless from a fresh data folder with money to spend: both city levels bought on
// the panel (by money, and by a video), every pad stood on until its bar fills, the traffic groups and
// the city buttons checked, and a restart that finds the city as it was bought.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

using testing::readScript;

class CityGrowth : public testing::RunFixture {};

TEST_F(CityGrowth, BothLevelsAndEveryPadAreBoughtAndARestartFindsTheCityAsBought) {
    Result r = run("0", readScript("city_growth.jsonl"), 200.0);
    ASSERT_EQ(r.status, 0) << r.text();
    for (const auto& w : r.ofType("walk_to")) EXPECT_EQ(w["result"], "arrived") << w.dump();

    // The traffic: region 1's cars from the start at rank 5, the heavy cars and region 2's with level 2.
    auto fields = r.ofType("field");
    ASSERT_GE(fields.size(), 10u) << r.text();
    EXPECT_EQ(fields[0]["value"], 1) << "region 1's first car set out";
    EXPECT_EQ(fields[1]["value"], true) << "the city button shows in the city zone";
    EXPECT_GT(fields[2]["value"][1].get<float>(), 5.0f) << "the east district is still falling: " << fields[2].dump();
    EXPECT_EQ(fields[3]["value"], (nlohmann::json{0.0, 0.0, 0.0})) << "and is in place after 0.75 s";
    EXPECT_EQ(r.lastField("/West/District.localPosition"), (nlohmann::json{0.0, 0.0, 0.0}));
    EXPECT_EQ(r.lastField("/Traffic/Region1Heavy#seacheck.i"), 1);
    EXPECT_EQ(r.lastField("/West/District/Region2Cars#carcheck.i"), 1);
    EXPECT_EQ(r.lastField("/CityHud/CityButton.activeSelf"), false) << "no city button once the city is full";
    EXPECT_EQ(r.lastField("/CityHud/HeliButton.activeSelf"), true) << "the helicopter's, on entering the zone again";
    EXPECT_EQ(r.lastField("/CityHud/Heli2Button.activeSelf"), true) << "helicopter 2's, on its helipad";
    EXPECT_EQ(r.lastField("/East/District/Block1.position"), (nlohmann::json{0.0, 0.0, 0.0})) << "the block dropped in";

    for (const char* key : {"extend", "extend1"}) EXPECT_EQ(r.lastPref(key), 3) << key;
    EXPECT_EQ(r.lastPref("slumextend"), 2);
    for (const char* key : {"jetskiextend", "shipextend", "planextend"}) EXPECT_EQ(r.lastPref(key), 1) << key;
    EXPECT_EQ(r.lastPref("cityupgrade"), 2);
    // What the purchases cost: the falls in the saved money. A street gangster who picks a fight on the
    // way may pay for his fall, so the money at the end is not the measure.
    int spent = 0, money = 20000;
    for (const auto& p : r.ofType("pref")) {
        if (p["key"] != "money") continue;
        spent += std::max(0, money - p["value"].get<int>());
        money = p["value"].get<int>();
    }
    EXPECT_EQ(spent, 750 + 2000 + (600 + 900 + 1400) + (1200 + 1800 + 2500) + (800 + 1500) + 1000 + 1500 + 3000);

    game.reset();
    trace.str("");
    options.print = {"/East/District.activeSelf", "/East/Construction.activeSelf", "/East/District/Block3.activeSelf",
                     "/East/District/Block2/NextPad/Pad3.activeSelf", "/East/District/LineBoard.activeSelf",
                     "/West/District/Block3.activeSelf", "/West/District/Pad1.activeSelf", "/Slum/NewSouth.activeSelf",
                     "/Slum/OldSouth.activeSelf", "/Waterfront/JetSkiDock.activeSelf", "/Waterfront/BoatPad.activeSelf",
                     "/PlaneArea/Apron.activeSelf", "/Traffic/Region1Cars.activeSelf", "/East/District/Helipad/Heli1.activeSelf"};
    Result again = run("1", "{\"wait\": 0.5}\n", 1.0);
    ASSERT_EQ(again.status, 0) << again.text();
    const std::pair<const char*, bool> bought[] = {
        {"/East/District.activeSelf", true}, {"/East/Construction.activeSelf", false},
        {"/East/District/Block3.activeSelf", true}, {"/East/District/Block2/NextPad/Pad3.activeSelf", false},
        {"/East/District/LineBoard.activeSelf", false}, {"/West/District/Block3.activeSelf", true},
        {"/West/District/Pad1.activeSelf", false}, {"/Slum/NewSouth.activeSelf", true}, {"/Slum/OldSouth.activeSelf", false},
        {"/Waterfront/JetSkiDock.activeSelf", true}, {"/Waterfront/BoatPad.activeSelf", false},
        {"/PlaneArea/Apron.activeSelf", true}, {"/East/District/Helipad/Heli1.activeSelf", true}};
    for (const auto& [field, value] : bought) EXPECT_EQ(again.lastField(field), value) << field;
}

TEST_F(CityGrowth, AWatchedVideoBuysTheFirstLevel) {
    const std::string script = R"({"pref": "money", "value": 100}
{"pref": "cityupbutton", "value": 1}
{"tap": "/Canvas/Consent/Dialog/Accept", "at": 1.0}
{"tap": "/Canvas/Play", "at": 8.0}
{"wait": 3}
{"walk_to": "/CityZone", "radius": 0.8, "timeout": 15}
{"wait": 0.3}
{"tap": "/CityHud/CityButton"}
{"wait": 0.3}
{"tap": "/CityHud/CityPanel/Video"}
{"wait": 2}
{"print": "/CityHud/CityPanel/Buy/Price#Text.text"})";
    Result r = run("0", script, 40.0);
    ASSERT_EQ(r.status, 0) << r.text();
    EXPECT_EQ(r.lastPref("cityupgrade"), 1) << r.text();
    EXPECT_EQ(r.lastPref("money"), nullptr) << "the video's level is free";
    EXPECT_EQ(r.lastField("/CityHud/CityPanel/Buy/Price#Text.text"), "2000");
    bool offered = false;
    for (const auto& e : r.ofType("analytics_event"))
        offered |= e["name"] == "video_ads_watch" && e["params"]["placement"] == "cityUpgrade";
    EXPECT_TRUE(offered);
}

}  // namespace
}  // namespace sim

// The autoplay bot on today's city, and how it picks what to buy.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/bot/Strategies.hpp"
#include "app/sim/BotDriver.hpp"
#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

// Most tests here hand the officer to the bot for a whole run and then read the trace: the doings
// the bot announced, in order, and the preferences and fields that show they worked. botPlays()
// must come before run(), as it only leaves a hook that attaches the bot once the runner exists. A
// script sets the starting rank, money and unlocks, so a test can begin close to the behaviour it
// is about. Two tests do without a run: they load a tiny scene and ask a single strategy directly
// for its next intent.
class BotRun : public testing::RunFixture {
protected:
    // The run is played by the bot, quietly, until the saved rank reaches `untilRank` when one is given;
    // its chart goes to chart().
    void botPlays(std::optional<int> untilRank = std::nullopt) {
        // Nothing is built yet: the hook runs later, when there is a runner to attach to. The rank
        // is captured by value because this call has returned by then.
        withRunner = [this, untilRank](Runner& runner) {
            bot.emplace(setup(), runner, chart(), untilRank);
            // The runner gets a bare pointer into the optional, so the bot must stay in place for
            // as long as the run lasts.
            runner.setDriver(&*bot);
        };
        options.quiet = true;
    }
    std::filesystem::path chart() const { return dir / "chart.svg"; }
    // What the bot said it was doing, in order.
    static std::vector<std::string> doings(const Result& r) {
        // Lines of other kinds, such as the closing result, are passed over. Repeats are kept, so
        // a test can count how often something was done.
        std::vector<std::string> did;
        for (const auto& l : r.ofType("bot"))
            if (l.contains("doing")) did.push_back(l["doing"]);
        return did;
    }

    // Held by the fixture and not by the hook, because the runner goes on using it after the hook
    // has returned.
    std::optional<BotDriver> bot;
};

TEST_F(BotRun, FromAFreshStartItReachesRankTwoInTheCityThroughTouchesAndDrawsTheChart) {
    botPlays(2);
    // The 600 s are a ceiling: the bot is told to stop at rank 2, and the test wants that inside
    // 180 s.
    Result r = run("0", "", 600.0);  // the loading screen first: consent and play are touches too
    ASSERT_EQ(r.status, 0) << r.text();

    nlohmann::json summary;
    // Gathered in one pass with the summary, the line that carries a result. The summary stays
    // null if the bot never wrote one, which the assertion below catches first.
    std::vector<std::string> did;
    for (const auto& l : r.ofType("bot")) {
        if (l.contains("result")) summary = l;
        if (l.contains("doing")) did.push_back(l["doing"]);
    }
    ASSERT_FALSE(summary.is_null()) << r.text();
    EXPECT_EQ(summary["result"], "reached");
    EXPECT_EQ(r.lastPref("rank"), 2);
    // The ranks are keys of a JSON object, so rank 2 is looked up as the string "2".
    EXPECT_LT(summary["rank_seconds"]["2"].get<double>(), 180.0) << "well inside three game minutes";
    // Matches the start of a doing, since rfind from position 0 can only find the text there.
    // Whatever follows, such as a price or a place, is ignored.
    auto did_ = [&](const std::string& what) {
        return std::any_of(did.begin(), did.end(), [&](const std::string& d) { return d.rfind(what, 0) == 0; });
    };
    EXPECT_TRUE(did_("press /Canvas/Consent/Dialog/Accept"));
    EXPECT_TRUE(did_("press /Canvas/Play"));
    EXPECT_TRUE(did_("press /Tutorial/WelcomeGate/Card/Panel")) << "the welcome card starts the tutorial";
    EXPECT_TRUE(did_("wait for the guide line")) << "it follows the line from criminal to criminal";
    EXPECT_TRUE(did_("arrest /Criminals/TutorialGroup/Criminal5"));
    EXPECT_TRUE(did_("deliver at /Station1/Prison/Pad"));
    EXPECT_TRUE(r.ofType("call").empty()) << "it plays through touches, never by calling operations";

    std::ifstream in(chart());
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string text = svg.str();
    EXPECT_EQ(text.rfind("<svg", 0), 0u);
    std::size_t lines = 0;
    // Each search starts one character after the last hit, so every line in the chart is counted
    // once.
    for (std::size_t at = text.find("<polyline"); at != std::string::npos; at = text.find("<polyline", at + 1)) ++lines;
    EXPECT_EQ(lines, 2u) << "money and rank";
}

TEST_F(BotRun, WithMoneyAndTheCityButtonIntroducedItBuysCityLevelsAndPadsThroughTouches) {
    botPlays();
    Result r = run("1", R"({"pref":"money","value":20000}
{"pref":"rank","value":2}
{"pref":"cityupbutton","value":1})", 130.0);  // the cheaper station steps come first, with the kills of the gunmen hired
    ASSERT_EQ(r.status, 0) << r.text();
    EXPECT_EQ(r.lastPref("cityupgrade"), 1) << "the first level, through the zone, its button and the panel";
    // Which pad it bought is left open: any saved value will do, because the preference is null
    // until something is written.
    EXPECT_FALSE(r.lastPref("extend").is_null()) << "a pad of the district it opened";
    EXPECT_TRUE(r.ofType("call").empty()) << r.text();
    const engine::SceneObject* panel = setup().engine().scene().findByPath("/CityHud/CityPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeInHierarchy()) << "closed again";
}

TEST_F(BotRun, FromRankFiveItWalksToTheDogsSpotAndAdoptsItThroughTheOffer) {
    botPlays();
    // Rank 5 is set beforehand, so a minute is enough to reach the dog without earning the rank
    // first.
    Result r = run("0", R"({"pref": "rank", "value": 5})", 60.0);
    ASSERT_EQ(r.status, 0) << r.text();
    const std::vector<std::string> did = doings(r);
    EXPECT_NE(std::find(did.begin(), did.end(), "adopt the dog at /DogSpot"), did.end());
    EXPECT_NE(std::find(did.begin(), did.end(), "press /DogSpot/Offer/Panel/Adopt"), did.end());
    EXPECT_EQ(r.lastPref("dog"), 1);
}

TEST_F(BotRun, WhenNoVideoCanShowItGivesUpTheDogsOfferForAWhileAndPlaysOn) {
    botPlays();
    // With no video to be had, the press on the offer cannot lead to a reward, and the bot has to
    // notice that by itself.
    options.ads = {"no_fill"};
    Result r = run("0", R"({"pref": "rank", "value": 5})", 60.0);
    ASSERT_EQ(r.status, 0) << r.text();
    const std::vector<std::string> did = doings(r);
    const auto press = std::find(did.begin(), did.end(), "press /DogSpot/Offer/Panel/Adopt");
    ASSERT_NE(press, did.end()) << r.text();
    // Counted over the whole run, whereas the next two checks start at the press: before it,
    // walking to the dog is right.
    EXPECT_EQ(std::count(did.begin(), did.end(), *press), 1) << "pressed once, not again while the offer rests";
    EXPECT_EQ(std::count(press, did.end(), "adopt the dog at /DogSpot"), 0);
    EXPECT_TRUE(std::any_of(press, did.end(), [](const std::string& d) { return d.rfind("arrest ", 0) == 0; }))
        << "it walks off to arrest instead";
    // Null, not 0: nothing was saved for the dog at all.
    EXPECT_TRUE(r.lastPref("dog").is_null());
}

TEST_F(BotRun, AtRankFiveItWinsTheFirstGangWaveWithThePistolAndGivesUpTheNextOneItCannotWin) {
    botPlays();
    // The dog is already adopted: in the city scene alone no video plays, so its offer would hold the bot.
    Result r = run("1", "{\"pref\": \"rank\", \"value\": 5}\n{\"pref\": \"gdrp\", \"value\": 1}\n{\"pref\": \"dog\", \"value\": 1}\n", 100.0);
    ASSERT_EQ(r.status, 0) << r.text();
    const std::vector<std::string> did = doings(r);
    // The position of the first doing that starts with the text, or -1. A missing later step
    // therefore fails its comparison, since -1 is greater than no earlier position.
    auto index = [&](const std::string& what) {
        auto it = std::find_if(did.begin(), did.end(), [&](const std::string& d) { return d.rfind(what, 0) == 0; });
        return it == did.end() ? -1 : static_cast<int>(it - did.begin());
    };
    EXPECT_GE(index("enter the gang yard /GangSpot"), 0) << r.text();
    EXPECT_GT(index("fight the gang at /GangSpot"), index("enter the gang yard /GangSpot"));
    EXPECT_GT(index("give up at /GangSpot"), index("fight the gang at /GangSpot")) << "fifteen are too many for the pistol";
    // Together with the order above: the first wave is won and saved, and giving up leaves that
    // count alone.
    EXPECT_EQ(r.lastPref("wave"), 1) << "the first wave won";
}

TEST_F(BotRun, FromRankTwoItBoardsThePoliceCarRamsTheLimousineToWreckageAndLeavesAtADropOff) {
    botPlays();
    // Printed so that the wreck is proved by the car itself and not just by what the bot says it
    // did.
    options.print = {"/Chase/LimoStop/Limousine#carchaseai.dead"};
    Result r = run("0", R"({"pref": "rank", "value": 2})", 40.0);
    ASSERT_EQ(r.status, 0) << r.text();
    const std::vector<std::string> did = doings(r);
    // Whole doings are compared here, in no particular order: the loop shows that each step
    // happened, not when.
    for (const char* step : {"board /Station1/PoliceCars/Car0", "ram /Chase/LimoStop/Limousine", "back off for another ram",
                             "drop off at /RankGates/ExitWest/DropOff"})
        EXPECT_NE(std::find(did.begin(), did.end(), step), did.end()) << step;
    EXPECT_EQ(r.lastField("/Chase/LimoStop/Limousine#carchaseai.dead"), true);
}

// With money for the station's next level once the limousine's wreck has paid, the errand to the
// level's pad must wait until he is out of the car: from its seat nothing is bought, and he never got out.
TEST_F(BotRun, AChaseThatPaysForAPurchaseEndsAtADropOffBeforeHeWalksToBuy) {
    botPlays();
    options.print = {"/Officer#policemain.cardrive"};
    // 300 is 200 short of the 500 that the station's level costs, so the purchase comes within
    // reach only through what the chase pays.
    Result r = run("0", R"({"pref": "rank", "value": 2}
{"pref": "money", "value": 300})", 60.0);
    ASSERT_EQ(r.status, 0) << r.text();
    const std::vector<std::string> did = doings(r);
    const auto wreck = std::find(did.begin(), did.end(), "ram /Chase/LimoStop/Limousine");
    ASSERT_NE(wreck, did.end());
    // Starting at the first ram, it skips further rams and the backing off between them. The first
    // doing of another kind must be the drop-off, so an errand to a pad that cut in would be
    // caught here.
    const auto next = std::find_if(wreck, did.end(), [](const std::string& d) { return !d.starts_with("ram ") && !d.starts_with("back off"); });
    ASSERT_NE(next, did.end());
    EXPECT_EQ(*next, "drop off at /RankGates/ExitWest/DropOff");
    EXPECT_EQ(r.lastField("/Officer#policemain.cardrive"), false);
}

TEST_F(BotRun, FromRankFiveItBuysTheAssaultRifleAndTheTaserAtTheirPadsBeforeAGangFight) {
    // 950 + 1000 + 1600 = 3550, so 6000 pays for all three weapons and leaves 2450 for whatever
    // else the bot picks on the way.
    botPlays();
    // The station's first level has opened the weapon shop; the dog is adopted (its offer would hold him).
    Result r = run("1", R"({"pref": "rank", "value": 5}
{"pref": "money", "value": 6000}
{"pref": "baseunlock", "value": 1}
{"pref": "gdrp", "value": 1}
{"pref": "dog", "value": 1})", 70.0);
    ASSERT_EQ(r.status, 0) << r.text();
    const std::vector<std::string> did = doings(r);
    // Compares the whole doing, price included, so a changed price fails here too.
    auto did_ = [&](const std::string& what) { return std::find(did.begin(), did.end(), what) != did.end(); };
    EXPECT_TRUE(did_("buy assault rifle for 950")) << r.text();
    EXPECT_TRUE(did_("buy taser for 1000"));
    EXPECT_EQ(r.lastPref("gun2"), 1);
    EXPECT_TRUE(did_("buy grenade for 1600")) << "which outfights the rifle";
    // The rifle stays bought under its own preference; this one holds the weapon in use, which has
    // moved on to the grenade.
    EXPECT_EQ(r.lastPref("gunpick"), 7) << "and fights with it";
    EXPECT_EQ(r.lastPref("taser"), 1);
    EXPECT_TRUE(r.ofType("call").empty());
}

TEST_F(BotRun, WithTheFirstCityLevelItLaunchesTheChaseHelicopterAndFliesItOverBothTargets) {
    botPlays();
    // The second target's state and the officer's flight flag. The last values printed tell
    // whether the flight did its work and was over before the run ended.
    options.print = {"/Helicopters/Targets/T1/Car#carchaseai.dead", "/Officer#policemain.helifly"};
    Result r = run("1", R"({"pref": "rank", "value": 4}
{"pref": "cityupgrade", "value": 1}
{"pref": "helibutton", "value": 1}
{"pref": "gdrp", "value": 1}
{"pref": "dog", "value": 1})", 200.0);
    ASSERT_EQ(r.status, 0) << r.text();
    const std::vector<std::string> did = doings(r);
    for (const char* step : {"launch a helicopter", "shoot /Helicopters/Targets/T0/Car", "shoot /Helicopters/Targets/T1/Car"})
        EXPECT_NE(std::find(did.begin(), did.end(), step), did.end()) << step;
    EXPECT_EQ(r.lastField("/Helicopters/Targets/T1/Car#carchaseai.dead"), true);
    // Still true would mean that the 200 s ran out in mid-air.
    EXPECT_EQ(r.lastField("/Officer#policemain.helifly"), false) << "the flight ended by itself";
}

TEST_F(BotRun, WithTheJetSkiDockItRidesTheHuntPadFirstShootsFourShoreGangstersAndComesBackAshore) {
    botPlays();
    // The jet ski's own count of gangsters and whether he is still riding it, both read from their
    // last printed values.
    options.print = {"/Waterfront/JetSkiDock/PoliceJetSki#policejetski.gang", "/Officer#policemain.jetskidrive"};
    Result r = run("1", R"({"pref": "rank", "value": 4}
{"pref": "jetskiextend", "value": 1}
{"pref": "gdrp", "value": 1}
{"pref": "dog", "value": 1})", 60.0);
    ASSERT_EQ(r.status, 0) << r.text();
    const std::vector<std::string> did = doings(r);
    for (const char* step : {"board at /Waterfront/JetSkiDock/HuntPad", "return to /Waterfront/JetSkiDock/RidePad/ReturnZone"})
        EXPECT_NE(std::find(did.begin(), did.end(), step), did.end()) << step;
    // Only the start is compared, because which shore gangster comes first does not matter.
    EXPECT_NE(std::find_if(did.begin(), did.end(), [](const std::string& d) { return d.starts_with("hunt /ShoreGangs/"); }), did.end());
    EXPECT_EQ(r.lastField("/Waterfront/JetSkiDock/PoliceJetSki#policejetski.gang"), 4);
    EXPECT_EQ(r.lastField("/Officer#policemain.jetskidrive"), false) << "ashore again";
}

// Idle, he walks onto the street's repeating money pad (not the once-only one), and once on it leaves
// it be for a while: the video strategy presses the offer that shows, and the pad reopens 45 s later.
TEST_F(BotRun, IdleItWalksOntoTheRepeatingMoneyPadAndThenLetsItRest) {
    app::GameSetup& g = setup();
    // The officer has no position and so stands at the origin. The once-only pad is nearer, 4 m
    // against 10, so choosing the other one shows that the bot goes by what the offer's button
    // calls and not by distance.
    g.loadScene(sceneFile(R"({"objects": [
  {"name": "Officer", "tag": "police"},
  {"name": "OncePad", "position": [4, 0, 0], "components": [{"type": "swatenable", "canv": "./Offer"}],
   "children": [{"name": "Offer", "active": false, "components": [{"type": "Button", "onClick": ["/OncePad#swatenable.moneygo2"]}]}]},
  {"name": "MoneyPad", "position": [10, 0, 0], "components": [{"type": "swatenable", "canv": "./Offer"}],
   "children": [{"name": "Offer", "active": false, "components": [{"type": "Button", "onClick": ["/MoneyPad#swatenable.moneygo"]}]}]}
]})"));
    bot::View view(g.engine());
    // The strategy reads the scene through this view, so it is filled before the first question.
    view.refresh();
    bot::WatchForMoney watch;
    std::optional<bot::Intent> intent = watch.next(view);
    ASSERT_TRUE(intent);
    ASSERT_TRUE(intent->walk);
    EXPECT_EQ(intent->walk->object, "/MoneyPad");
    view.officer()->setPosition({10.0f, 0.0f, 0.2f});
    // Two calls with no time between them: the first finds him on the pad, the second finds the
    // pad resting. Neither may send him anywhere.
    EXPECT_FALSE(watch.next(view)) << "on the pad";
    EXPECT_FALSE(watch.next(view)) << "resting";
    // 51 * 60 frames are 51 s, six more than the 45 s the pad needs. The engine is stepped
    // directly, so nothing moves the officer off the pad meanwhile.
    for (int f = 0; f < 51 * 60; ++f) g.engine().frame(1.0f / 60.0f);
    intent = watch.next(view);
    ASSERT_TRUE(intent) << "rested, and still standing on it: the offer opens only on stepping on";
    EXPECT_EQ(intent->why, "step off the money pad");
    view.officer()->setPosition({11.0f, 0.0f, 0.0f});
    intent = watch.next(view);
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->why, "step off the money pad") << "a metre is still on the pad";
    // Four metres from the pad's centre is clear of it, one metre was not. Now the same strategy
    // sends him back, and stepping on opens the offer again.
    view.officer()->setPosition({14.0f, 0.0f, 0.0f});
    intent = watch.next(view);
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->why, "to the money pad /MoneyPad");
}

TEST_F(BotRun, BuysTheCheapestOfferItCanAffordAndNothingItCannot) {
    app::GameSetup& g = setup();
    g.loadScene(sceneFile(R"({"objects": [{"name": "Shop"}, {"name": "Pad"}]})"));
    bot::View view(g.engine());
    auto offer = [&](const char* what, int price) {
        // An offer whose walk leads to an object of the same name, so the intent's goal tells
        // which offer was picked.
        return bot::Offer{what, price, bot::Intent{{}, app::ThumbWalk::Goal{std::string("/") + what, {}, 1.0f}, nullptr}};
    };
    struct Case {
        int money;
        const char* buys;  // empty: nothing
    };
    // 300 is exactly the pad's price, so having just enough must do. 5000 would pay for any of the
    // three, and the pad still wins as the cheapest of 300, 750 and 1200.
    const Case cases[] = {{100, ""}, {300, "Pad"}, {5000, "Pad"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        g.prefs().set("money", c.money);
        // Two sources, so the cheapest has to be found across both lists. A new strategy for each
        // case carries nothing over from the one before.
        bot::BuyCheapest buy({[&](bot::View&) { return std::vector<bot::Offer>{offer("Shop", 750), offer("Pad", 300)}; },
                              [&](bot::View&) { return std::vector<bot::Offer>{offer("Gun", 1200)}; }});
        std::optional<bot::Intent> intent = buy.next(view);
        // True when the first character is the terminator, that is, when nothing should be bought.
        if (!*c.buys) {
            EXPECT_FALSE(intent);
            continue;
        }
        ASSERT_TRUE(intent);
        EXPECT_EQ(intent->walk->object, std::string("/") + c.buys);
        EXPECT_EQ(intent->why, std::string("buy ") + c.buys + " for 300");
    }
}

TEST_F(BotRun, WithMoneyItRaisesTheFirstStationHiresAnOfficerAndClosesThePanelToWalkOn) {
    botPlays();
    Result r = run("1", "{\"pref\": \"money\", \"value\": 900}\n", 40.0);
    ASSERT_EQ(r.status, 0) << r.text();
    EXPECT_EQ(r.lastPref("baseunlock"), 1) << "the cheapest first: the station level for 500";
    // 500 + 200 + 300 come to 1000, a hundred more than the 900 he starts with, so the last step
    // also needs money earned during the run.
    EXPECT_EQ(r.lastPref("policehelp1"), 2) << "then its first officer for 200 and a step for 300";
    const std::vector<std::string> did = doings(r);
    // A doing that is missing gives the size of the list, not -1. That would satisfy the "bought
    // before closed" check, so the next line asks separately that the closing was found.
    auto at = [&](const std::string& what) {
        return std::find_if(did.begin(), did.end(), [&](const std::string& d) { return d.rfind(what, 0) == 0; }) - did.begin();
    };
    EXPECT_LT(at("buy Station1 level 2 for 500"), at("close /Station1/Panels/Main"));
    EXPECT_LT(at("close /Station1/Panels/Main"), static_cast<long>(did.size())) << "it closed the panel";
    // The search begins at the closing of the panel, so arrests made before the shopping do not
    // count, but the index is taken from the start of the list to compare with its size.
    EXPECT_LT(std::find_if(did.begin() + at("close /Station1/Panels/Main"), did.end(),
                           [](const std::string& d) { return d.rfind("arrest", 0) == 0; }) - did.begin(),
              static_cast<long>(did.size()))
        << "and walked on to arrest";
}

}  // namespace
}  // namespace sim

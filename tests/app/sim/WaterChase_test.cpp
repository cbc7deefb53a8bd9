// The water and air missions played headless from fresh saves with their areas bought: the boat's
// chase from its pad to its rest, a jet-ski ride of three kills, the jet ski's gang hunts and its
// helicopter pad, the plane's trip out and home.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

using testing::readScript;

// Adds nothing to the fixture. The tests read fields in two ways: printed gives all the values a
// script printed for a field, in order, and lastField gives the final one.
class WaterChase : public testing::RunFixture {};

TEST_F(WaterChase, TheBoatIsBoardedAtItsPadSinksTwoFleeingBoatsReturnsAndThePadRests) {
    Result r = run("1", readScript("city_boat_chase.jsonl"), 180.0);
    ASSERT_EQ(r.status, 0) << r.text();
    auto walks = r.ofType("walk_to");
    // Only the first walk has to arrive. Later ones may run out of time, as the last walk towards
    // the zone does, so the count alone shows that the script got through them.
    ASSERT_GE(walks.size(), 11u) << r.text();
    EXPECT_EQ(walks[0]["result"], "arrived") << "he got in on the pad";
    // These are samples taken where the script prints, not a record of each change: in the boat
    // first, out of it at both later prints.
    EXPECT_EQ(r.printed("/Officer#policemain.boatdrive"), (std::vector<nlohmann::json>{true, false, false}));
    EXPECT_EQ(r.printed("/WaterChase/Boats#seacheck.i"), (std::vector<nlohmann::json>{1, 2})) << "the first wreck brings on the second";
    EXPECT_EQ(r.lastField("/WaterChase/Boats/Boat0#boat.dead"), true);
    EXPECT_EQ(r.lastField("/WaterChase/Boats/Boat1#boat.dead"), true);
    EXPECT_EQ(r.lastField("/Waterfront/BoatDock/RidePad/ReturnZone.activeSelf"), true) << "the way back shows";
    EXPECT_EQ(r.lastField("/Officer#policemain.nowalk"), false) << "ashore on foot";
    // Ashore he walks on towards the zone until the walk's time is up, so the countdown has begun.
    const int left = std::stoi(r.lastField("/Waterfront/BoatDock/RidePad/Rest/Label#Text.text").get<std::string>());
    // A window instead of one value, because the moment he steps ashore varies with the chase; the
    // bounds still show that the countdown has started and is near its beginning.
    EXPECT_GT(left, 80);
    EXPECT_LE(left, 91);
    // Two boats pay 350 each; a rioter he meets on the promenade may add his 110.
    EXPECT_GE(r.lastField("$prefs.money").get<int>(), 100 + 2 * 350);
    EXPECT_EQ(r.printed("/Waterfront/BoatDock/RidePad/Rest.activeSelf"), (std::vector<nlohmann::json>{true, false}))
        << "the countdown shows while he stands on the resting pad";
    EXPECT_EQ(r.printed("/Waterfront/BoatDock/RidePad#boaton.wait"), (std::vector<nlohmann::json>{true, false}))
        << "free again after the rest";
}

TEST_F(WaterChase, AJetSkiRideSinksThreeJetSkisAndTheReturnZoneBringsHimAshore) {
    Result r = run("1", readScript("city_jetski_chase.jsonl"), 220.0);
    ASSERT_EQ(r.status, 0) << r.text();
    EXPECT_EQ(r.ofType("walk_to").at(0)["result"], "arrived") << "he got on at the pad";
    EXPECT_EQ(r.printed("/Officer#policemain.jetskidrive"), (std::vector<nlohmann::json>{true, false}));
    // The name is joined to the path at run time, and the message tells which of the three skis
    // was left afloat.
    for (const char* ski : {"JetSki0", "JetSki1", "JetSki2"})
        EXPECT_EQ(r.lastField(std::string("/WaterChase/JetSkis/") + ski + "#jetski.dead"), true) << ski;
    // The boats' counter ends at 2 after two wrecks and this one at 3 after three, so it moves on
    // with each ski sunk, the last included.
    EXPECT_EQ(r.lastField("/WaterChase/JetSkis#seacheck.i"), 3) << "the first two each brought on the next";
    EXPECT_EQ(r.lastField("/Waterfront/JetSkiDock/RidePad/ReturnZone.activeSelf"), true);
    EXPECT_EQ(r.lastField("/Officer#policemain.nowalk"), false);
    EXPECT_EQ(r.lastField("/Waterfront/JetSkiDock/RidePad#jetskion.wait"), true) << "the pad rests";
    // At least 1000: the starting 100 and three kills at 300. Other income on the way may raise
    // it.
    EXPECT_GE(r.lastField("$prefs.money").get<int>(), 100 + 3 * 300);
    EXPECT_GE(r.lastField("$prefs.arrowtut").get<int>(), 1) << "the first won ride moves the guide arrow on";
}

TEST_F(WaterChase, ThePlaneFliesOutLandsParksOpensTheWayBackOnTheKillsAndLandsAtHome) {
    Result r = run("1", readScript("city_plane_trip.jsonl"), 220.0);
    ASSERT_EQ(r.status, 0) << r.text();
    // Unlike the boat's run, each walk has to arrive here, so a trip cut short shows up as the
    // walk that failed.
    for (const auto& w : r.ofType("walk_to")) EXPECT_EQ(w["result"], "arrived") << w.dump();
    // Two flights, each followed by a landing: out and down, then home and down. A missed landing
    // or a third take-off among the prints would change the list.
    EXPECT_EQ(r.printed("/Officer#policemain.planefly"), (std::vector<nlohmann::json>{true, false, true, false}));
    EXPECT_EQ(r.lastField("/PlaneTrip/Targets.activeSelf"), true) << "boarding places the gang";
    // Compared exactly, with no tolerance, so the plane has to be set on its parking place and not
    // merely come to a stop near it.
    EXPECT_EQ(r.lastField("/PlaneArea/Apron/Plane.position"), (nlohmann::json{-100.0, 0.0, 7.0})) << "parked 17 m past the zone";
    EXPECT_EQ(r.lastField("/PlaneArea/Apron/TripPad#planeon.wait"), true) << "the landing starts the rest";
    EXPECT_EQ(r.lastField("/PlaneArea/Apron/Plane#policeplane.killed"), 3);
    EXPECT_EQ(r.lastField("/PlaneArea/Apron/TripPad/AwayPad.activeSelf"), true) << "the kills open the way back";
    EXPECT_EQ(r.lastField("/Officer#policemain.nowalk"), false) << "home on foot";
    EXPECT_EQ(r.lastField("/PlaneArea/Apron/Plane#policeplane.goin"), 0);
    EXPECT_EQ(r.lastField("/PlaneArea/Apron/TripPad.activeSelf"), false) << "the trip's pads go after the second landing";
}

TEST_F(WaterChase, TheHuntPadsFirstRideShootsFourShoreGangstersAndItsSecondPutsOutTheOtherRafts) {
    Result r = run("1", readScript("city_jetski_hunt.jsonl"), 150.0);
    ASSERT_EQ(r.status, 0) << r.text();
    EXPECT_EQ(r.printed("/Officer#policemain.jetskidrive"), (std::vector<nlohmann::json>{true, false, true}))
        << "set down on the hunt pad after the first ride, he boards again only after stepping off it";
    // Raft0 is out for the first ride and gone on the second, when Raft4 is out in its place.
    EXPECT_EQ(r.printed("/ShoreGangs/Raft0.activeSelf"), (std::vector<nlohmann::json>{true, false}));
    EXPECT_EQ(r.lastField("/ShoreGangs/Raft4.activeSelf"), true);
    // Four gangsters to shoot at the first print and none at the second; the single print of the
    // return zone that follows depends on the count having reached zero.
    EXPECT_EQ(r.printed("/Waterfront/JetSkiDock/PoliceJetSki#policejetski.gang"), (std::vector<nlohmann::json>{4, 0}));
    EXPECT_EQ(r.printed("/Waterfront/JetSkiDock/RidePad/ReturnZone.activeSelf"), (std::vector<nlohmann::json>{true}))
        << "the fourth kill shows the way back";
    EXPECT_EQ(r.lastField("/Waterfront/JetSkiDock/HuntPad#jetskion.gamenum"), 0) << "later boardings are chases";
    // At least 780: the starting 100 and four gangsters at 170.
    EXPECT_GE(r.lastField("$prefs.money").get<int>(), 100 + 4 * 170);
}

TEST_F(WaterChase, TheDocksHelicopterPadFliesOneChaseAndTheOfficerSetDownOnItStaysOnTheGround) {
    Result r = run("1", readScript("city_heli_pad.jsonl"), 70.0);
    ASSERT_EQ(r.status, 0) << r.text();
    const std::vector<nlohmann::json> flying = r.printed("/Officer#policemain.helifly");
    // An assertion and not an expectation, since front and back must not be called on an empty
    // vector. The middle print is left open, and only the first and last states are fixed.
    ASSERT_EQ(flying.size(), 3u);
    EXPECT_EQ(flying.front(), true);
    EXPECT_EQ(flying.back(), false);
    EXPECT_EQ(r.lastField("/Helicopters/Targets/T1/Car#carchaseai.dead"), true);
    // Set down on the pad, he would have been boarded again at once, each empty flight ending a second
    // later, until the run's end.
    int flights = 0;
    // Each flight that ends reports a finished Heli_1, so counting these events reveals repeated
    // boardings that the three flight prints could miss.
    for (const auto& e : r.ofType("analytics_event"))
        if (e["name"] == "level_finish" && e["params"]["level_name"] == "Heli_1") ++flights;
    EXPECT_EQ(flights, 1);
}

}  // namespace
}  // namespace sim

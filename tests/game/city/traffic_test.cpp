/*
 * Checks the order in which traffic groups send out their cars, and the waypoint networks that
 * vehicles follow. A group shuffles its entries from rank 5, and each request starts the entry at
 * index i and moves i on until the list is used up. The network tests either load small scenes as
 * text and compare the error, or link waypoints directly and ask for the way on. Random choices
 * come from the engine's generator, which the shuffle test reseeds to predict the order.
 */
#include "engine/core/Random.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/core/Scene.hpp"
#include "game/city/points.hpp"
#include "tests/game/city/CityFixture.hpp"

namespace game::testing {
namespace {

class TrafficTest : public CityFixture {
protected:
    // The order the cars' entries stand in now, by their number.
    static std::vector<int> order(TrafficGroup& group) {
        // The number is the last character of the entry's name, so it works for names that end in
        // a single digit. An unset entry gives -1.
        std::vector<int> out;
        for (auto& entry : group.vehicles()) out.push_back(entry ? entry->name().back() - '0' : -1);
        return out;
    }
};

TEST_F(TrafficTest, AtRank5TheGroupShufflesKToCountMinus2WithJFromKToCountAndSendsTheFirstCar) {
    saved(Key::rank, 4);
    play();
    frames(1);
    ASSERT_EQ(running(*normalCars), 0);
    saved(Key::rank, 5);
    const std::uint64_t seed = 2026;
    // Reseeded right before the call, so the shuffle's draws are the first ones taken from this
    // seed.
    engine.random().reseed(seed);
    normalCars->checkcars();  // as the officer does at the moment the rank becomes 5

    std::vector<int> expected{0, 1, 2, 3, 4};
    engine::Random draws(seed);
    // Repeats the draws from the same seed: for k = 0 to 3, j comes from k to 4, so an entry may
    // stay where it is and the last place needs no draw of its own. The order of the draws is part
    // of what is checked.
    for (int k = 0; k + 1 < 5; ++k) std::swap(expected[k], expected[draws.rangeInt(k, 5)]);
    EXPECT_EQ(order(*normalCars), expected);
    EXPECT_EQ(normalCars->i, 1);
    ASSERT_EQ(running(*normalCars), 1);
    EXPECT_TRUE(normalCars->cars[0]->child(0)->activeSelf()) << "the first of the shuffled order starts";

    // The rest in that order, each once; the sixth request finds none left.
    for (int n = 2; n <= 5; ++n) {
        normalCars->activatecar();
        EXPECT_TRUE(normalCars->cars[n - 1]->child(0)->activeSelf());
        EXPECT_EQ(running(*normalCars), n);
    }
    normalCars->activatecar();
    EXPECT_EQ(normalCars->i, 5);
    EXPECT_EQ(running(*normalCars), 5);
}

TEST_F(TrafficTest, BelowRank5NoCarStartsByItselfUntilTheOfficerReachesRank5) {
    saved(Key::rank, 4);
    play();
    frames(2);
    EXPECT_EQ(running(*normalCars), 0);
    EXPECT_EQ(order(*normalCars), (std::vector<int>{0, 1, 2, 3, 4}));
    saved(Key::rank, 5);
    static_cast<TrafficSelector&>(*normalCars).checkcars();  // as the officer does at the rise
    EXPECT_EQ(running(*normalCars), 1);
}

TEST_F(TrafficTest, AStartAtRank5AfterEveryCarWasSentStartsNoneAndReadsNothingBeyondTheList) {
    saved(Key::rank, 4);
    play();
    frames(1);
    for (int n = 0; n < 5; ++n) normalCars->activatecar();  // the hub and the chase asked first
    saved(Key::rank, 5);
    normalCars->checkcars();
    normalCars->checkcars1();
    EXPECT_EQ(normalCars->i, 5);
    EXPECT_EQ(running(*normalCars), 5);
}

TEST_F(TrafficTest, ABrokenEntryIsSaidOnceAndSkipped) {
    more = [this](engine::Scene& s) {
        normalCars->cars[1] = &s.createObject("Empty");
        normalCars->cars.push_back(nullptr);
    };
    play();
    frames(1);
    // The list now has six entries, four of them usable: one of the five was replaced by an object
    // without a vehicle and an unset one was added. Seven requests go one past the end, so i stops
    // at 6, and the two broken entries share one log message.
    for (int n = 0; n < 7; ++n) normalCars->activatecar();
    EXPECT_EQ(running(*normalCars), 4);
    EXPECT_EQ(normalCars->i, 6);
    EXPECT_EQ(logs.count("carcheck entry"), 1);
}

TEST_F(TrafficTest, ASeaGroupShufflesFromRank5ButStartsNothingUntilAsked) {
    saved(Key::rank, 5);
    saved(Key::heavycars, 0);
    play();
    frames(1);
    EXPECT_EQ(running(*heavyCars), 0);
    heavyCars->activatecar();
    EXPECT_TRUE(heavyCars->seas[0]->activeSelf()) << "the entry is the vehicle itself";
}

// Waypoint networks, loaded as scene text: a route network that would leave a vehicle with no way
// on is refused, naming the waypoint.
class RouteTest : public CityFixture {
protected:
    std::string loadError(const std::string& objects) {
        try {
            engine::SceneLoader(engine).loadText(R"({"objects": [)" + objects + "]}", "routes.json");
        } catch (const engine::SceneError& e) {
            return e.what();
        }
        // A plain word stands for success, so a network that loads and one that is refused can be
        // compared in the same way.
        return "(loaded)";
    }
    static std::string waypoint(const std::string& name, const std::string& neighbours) {
        // The neighbours are pasted between the brackets as they are, so callers pass quoted
        // paths, null or nothing at all.
        return R"({"name": ")" + name + R"(", "components": [{"type": "points", "neighbors": [)" + neighbours + "]}]}";
    }
};

TEST_F(RouteTest, ARouteNetworkThatLeavesAVehicleNoWayOnIsALoadErrorNamingTheWaypoint) {
    const std::string a = waypoint("A", R"("/B")"), b = waypoint("B", R"("/C")"), c = waypoint("C", R"("/A")");
    EXPECT_EQ(loadError(a + "," + b + "," + c), "(loaded)") << "a one-way ring";
    EXPECT_EQ(loadError(waypoint("A", R"("/B", "/C")") + "," + waypoint("B", R"("/A", "/C")") + "," +
                        waypoint("C", R"("/A", "/B")")),
              "(loaded)")
        << "a two-way triangle";

    // The check looks one step ahead: D has only C as a neighbour, so a vehicle going from C to D
    // could only turn round, and the message names C, where that choice is offered.
    const struct {
        const char* what;
        std::string objects;
        std::string mentions;
    } cases[] = {
        {"no neighbour", waypoint("A", ""), "/A: points: a waypoint needs at least one neighbour"},
        {"a two-way dead end", waypoint("A", R"("/B", "/C")") + "," + waypoint("B", R"("/A", "/C")") + "," +
                                   waypoint("C", R"("/A", "/B", "/D")") + "," + waypoint("D", R"("/C")"),
         "/C: points: its neighbour /D leads only back here"},
        {"itself", waypoint("A", R"("/A", "/B")") + "," + waypoint("B", R"("/A")"), "/A: points: neighbors lists the waypoint itself"},
        {"a dangling neighbour", waypoint("A", R"("/Nowhere")"), "/A: points.neighbors"},
        {"a neighbour that is no waypoint", waypoint("A", R"("/Lamp")") + R"(, {"name": "Lamp"})", "/A: points.neighbors"},
        {"an unset neighbour", waypoint("A", R"(null)"), "/A: points: neighbors lists an unset waypoint"},
    };
    for (const auto& c : cases) {
        const std::string message = loadError(c.objects);
        EXPECT_NE(message.find("routes.json"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.what << ": " << message;
    }
}

TEST_F(RouteTest, AVehicleGoesOnToANeighbourOtherThanTheOneItCameFrom) {
    engine::Scene& s = engine.scene();
    // The waypoints are added straight to the scene without the loader, so links that it refuses,
    // such as B leading only back to A, can be tried here.
    auto make = [&](const char* name) { return &s.createObject(name).addComponent<points>(); };
    points *a = make("A"), *b = make("B"), *c = make("C"), *d = make("D");
    a->neighbors = {b, c, d};
    b->neighbors = {a};
    bool sawC = false, sawD = false;
    for (int n = 0; n < 40; ++n) {
        points* next = a->wayOn(b, engine.random());
        ASSERT_NE(next, b);
        sawC |= next == c;
        sawD |= next == d;
    }
    EXPECT_TRUE(sawC && sawD);
    EXPECT_EQ(b->wayOn(a, engine.random()), a) << "where the only way on is back, it turns back rather than stop";
    // C has no neighbours at all, so there is not even a way back to return.
    EXPECT_EQ(c->wayOn(a, engine.random()), nullptr);
}

}  // namespace
}  // namespace game::testing

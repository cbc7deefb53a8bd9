/*
 * Chooses which of three places the arrow points at and turns it there until the officer is close.
 * start and checktarget read the saved progress and hand a place index to pointat, which sets
 * looknow and look; update then works from those two. Progress is also written back: start and the
 * city step move rank 5 on to 6, and the city step raises arrowtut from 1 to 2.
 */
#include "game/progress/arrowtut.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/common/CityHub.hpp"
#include "game/common/Show.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/reportevent.hpp"

namespace game {

namespace {

// These indexes serve both whereto and kArrived, so the two must keep the same order: index 1
// counts as reached within 4 units, index 2 within 7.
constexpr std::size_t kFirstPlace = 0, kRankFivePlace = 1, kCityPlace = 2;
// How near each place counts as there, in units.
constexpr float kArrived[] = {9.0f, 4.0f, 7.0f};
constexpr int kRankFive = 5;

}  // namespace

void arrowtut::describe(engine::TypeBuilder<arrowtut>& t) {
    t.field("arrow", &arrowtut::arrow)
        .field("whereto", &arrowtut::whereto)
        .state("looknow", &arrowtut::looknow)
        .state("look", &arrowtut::look)
        .op("checktarget", &arrowtut::checktarget)
        .op("Loadrank", &arrowtut::Loadrank);
}

void arrowtut::start() {
    city_ = getComponent<CityHub>();
    if (whereto.size() < std::size(kArrived))
        engine::log::warning("arrowtut on " + object().path() + ": whereto lists " + std::to_string(whereto.size()) +
                             " places, the guide arrow has 3 steps; the missing ones point nowhere");
    Loadrank();
    // Rank 5 is only passed through: the next start goes on at 6 (the city-button step can raise it too).
    if (levelLoader.rank == kRankFive) {
        pointat(kRankFivePlace);
        // The arrow is aimed before the rank moves on, because checktarget below reloads the rank,
        // finds 6 and passes over its own rank 5 branch.
        levelLoader.rank = kRankFive + 1;
        levelLoader.save(Key::rank);
    }
    checktarget();
}

void arrowtut::checktarget() {
    Loadrank();
    levelLoader.load(Key::arrowtut);
    if (levelLoader.rank == 0) pointat(kFirstPlace);
    if (levelLoader.rank == kRankFive) {
        pointat(kRankFivePlace);
        show(place(kRankFivePlace), true);
        if (reportevent* r = getComponent<reportevent>()) r->reportfinish4();
    }
    // Comes after the rank checks so that the city place, if listed, replaces whatever they aimed
    // at. Saving 2 makes this a one-time step.
    if (levelLoader.arrowtut == 1) {
        pointat(kCityPlace);
        levelLoader.arrowtut = 2;
        levelLoader.save(Key::arrowtut);
        levelLoader.load(Key::cityupbutton);
        levelLoader.cityupbutton = 1;
        showChild(city_ ? city_->cityButton() : nullptr, 0, true);
        levelLoader.save(Key::cityupbutton);
        if (reportevent* r = getComponent<reportevent>()) r->reportfinish5();
        // The design asks for an ad here without naming a placement: it reports the last one asked.
        if (InterstitialManager* ads = InterstitialManager::Instance) ads->ShowInterstitialAd();
        Loadrank();
        if (levelLoader.rank == kRankFive) {
            levelLoader.rank = kRankFive + 1;
            levelLoader.save(Key::rank);
        }
    }
}

void arrowtut::update() {
    if (!look || !looknow) return;
    for (std::size_t i = 0; i < std::size(kArrived); ++i)
        if (looknow == place(i) && engine::distance(object().position(), looknow->position()) < kArrived[i]) {
            showChild(arrow, 0, false);
            look = false;
        }
    // Still runs in the frame of arrival; from the next frame on look is false and update returns
    // at the top.
    if (arrow) arrow->lookAt(looknow->position());
}

// A missing place changes nothing: an earlier target, if there is one, stays in force.
void arrowtut::pointat(std::size_t index) {
    engine::SceneObject* there = place(index);
    if (!there) return;
    looknow = there;
    look = true;
    showChild(arrow, 0, true);
}

engine::SceneObject* arrowtut::place(std::size_t index) const {
    return index < whereto.size() ? whereto[index].get() : nullptr;
}

}  // namespace game

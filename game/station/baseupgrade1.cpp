/*
 * Builds the second station's level table once, from the shared outpost design plus its own key
 * and three prices, and passes it to StationLevel, which supplies the behaviour.
 */
#include "game/station/baseupgrade1.hpp"

#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {

const StationLevelDesign& stationDesign() {
    static const char* const kPrices[3] = {"600", "1300", "1700"};
    static const StationLevelDesign d =
        outpostLevelDesign(Key::baseunlock1, 2, kPrices, /*levelReadFirst=*/false, /*namesInterstitial=*/false);
    return d;
}

}  // namespace

baseupgrade1::baseupgrade1() : StationLevel(stationDesign()) {}

void baseupgrade1::describe(engine::TypeBuilder<baseupgrade1>& t) { describeLevel(t); }

}  // namespace game

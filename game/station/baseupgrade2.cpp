/*
 * Builds the third station's level table once, from the shared outpost design plus its own key and
 * three prices, and passes it to StationLevel, which supplies the behaviour.
 */
#include "game/station/baseupgrade2.hpp"

#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {

const StationLevelDesign& stationDesign() {
    static const char* const kPrices[3] = {"1500", "2000", "2500"};
    static const StationLevelDesign d =
        outpostLevelDesign(Key::baseunlock2, 3, kPrices, /*levelReadFirst=*/true, /*namesInterstitial=*/true);
    return d;
}

}  // namespace

baseupgrade2::baseupgrade2() : StationLevel(stationDesign()) {}

void baseupgrade2::describe(engine::TypeBuilder<baseupgrade2>& t) { describeLevel(t); }

}  // namespace game

/*
 * Decides whether a scene object's content is shown by comparing the saved rank with up to three
 * unlock ranks. start settles the state for the rank the scene begins with; update compares again
 * only while the officer's rankcheck flag is up, so a new rank must be saved before that flag
 * drops. one records that the gate has opened or paid, and tut carries an opening at rank 2 over
 * to the moment the officer drives.
 */
#include "game/progress/rankcheck.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"

namespace game {

namespace {

constexpr int kDrivingHintRank = 2;  // the rank at which the car arrives
constexpr float kFullBar = 1.0f;
constexpr std::size_t kContent = 0;  // child opened by the gate
constexpr std::size_t kBlock = 2;    // a bridge's block, lifted with it

// A rank, or one never reached (the default 100) to leave an unlock rank unused.
const engine::FieldRange kRank{.min = 0, .unit = "rank"};

}  // namespace

void rankcheck::describe(engine::TypeBuilder<rankcheck>& t) {
    t.field("unlockrank", &rankcheck::unlockrank, kRank)
        .field("unlockrank1", &rankcheck::unlockrank1, kRank)
        .field("unlockrank2", &rankcheck::unlockrank2, kRank)
        .field("canvas", &rankcheck::canvas)
        .state("one", &rankcheck::one)
        .state("tut", &rankcheck::tut)
        .op("Loadrank", &rankcheck::Loadrank);
}

void rankcheck::start() {
    engine::SceneObject* officer = engine().findWithTag("police");
    police = officer ? officer->getComponent<policemain>() : nullptr;
    if (!police)
        engine::log::warning("rankcheck on " + object().path() +
                             ": no officer (policemain on an object tagged \"police\"); the gate opens only at start-up");
    Loadrank();
    const int rank = levelLoader.rank;
    if (matches(rank)) {
        // Only a start at a matching rank pays the drop-off's bar; a drop-off whose rank is
        // reached during play opens through update like other gates.
        if (object().compareTag("policeout") || one) {
            // Reached its rank already: the drop-off is not needed any more, its bar is given at once.
            if (!one) {
                show(canvas, false);
                if (police) police->ranks += kFullBar;
                showChild(&object(), kContent, false);
                one = true;
            }
        } else {
            open(rank);
        }
    }
    // Only unlockrank counts here, not the other two. With unlockrank 3 and a saved rank of 5
    // nothing matches above, but 5 >= 3 opens a bridge or building.
    if (rank >= unlockrank && !one) {
        if (object().compareTag("bridge")) {
            show(canvas, false);
            showChild(&object(), kContent, true);
            showChild(&object(), kBlock, false);
            one = true;
        } else if (object().compareTag("building")) {
            show(canvas, false);
            showChild(&object(), kContent, true);
            one = true;
        }
    }
}

void rankcheck::update() {
    if (!police) return;
    // The flag stays up for half a second, so this block runs in many frames; one limits open to
    // the first of them.
    if (police->rankcheck) {
        Loadrank();
        const int rank = levelLoader.rank;
        if (matches(rank)) {
            if (!one) open(rank);
            if (object().compareTag("bridge")) showChild(&object(), kBlock, false);
        }
    }
    if (tut && police->cardrive()) {
        if (auto* indicator = object().getComponentInChildren<engine::OffscreenIndicator>(true)) indicator->setEnabled(true);
        // Cleared even when no indicator was found, so the children are searched once per opening.
        tut = false;
    }
}

void rankcheck::open(int rank) {
    show(canvas, false);
    showChild(&object(), kContent, true);
    if (rank == kDrivingHintRank) tut = true;
    one = true;
}

}  // namespace game

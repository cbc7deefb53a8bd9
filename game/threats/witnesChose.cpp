/*
 * Keeps a shuffled list of witnesses and a cursor, j, that moves on each time one is shown. start
 * shuffles and shows the first; enablWit schedules enabnow, which shows the next.
 */
#include "game/threats/witnesChose.hpp"

#include <utility>

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/common/Show.hpp"
#include "game/threats/witness.hpp"

namespace game {

namespace {

constexpr float kNextWitness = 10.0f;  // seconds after a jailing

}  // namespace

void witnesChose::describe(engine::TypeBuilder<witnesChose>& t) {
    t.field("witness", &witnesChose::witness);
    t.state("j", &witnesChose::j);
    t.op("checkwitness", &witnesChose::checkwitness).op("enablWit", &witnesChose::enablWit)
        .op("enabnow", &witnesChose::enabnow);
}

void witnesChose::start() { checkwitness(); }

void witnesChose::checkwitness() {
    const int n = static_cast<int>(witness.size());
    // Place p swaps with a random place from p to the end, so no witness is lost or doubled. Lists
    // of none or one skip the loop.
    for (int p = 0; p + 1 < n; ++p)
        std::swap(witness[static_cast<std::size_t>(p)], witness[static_cast<std::size_t>(random().rangeInt(p, n))]);
    shownext();
}

// Past the last witness there is no one left to show.
void witnesChose::shownext() {
    if (j < 0 || j >= static_cast<int>(witness.size())) return;
    show(witness[static_cast<std::size_t>(j)], true);
    ++j;
}

void witnesChose::dismiss(engine::SceneObject& w) {
    w.setActive(false);
    // The mugshot is an object of its own, so hiding the witness does not hide it.
    if (auto* seen = w.getComponent<game::witness>()) show(seen->mugshot, false);
}

void witnesChose::enablWit() { invoke("enabnow", kNextWitness); }

void witnesChose::enabnow() { shownext(); }

}  // namespace game

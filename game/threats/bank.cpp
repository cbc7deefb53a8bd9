/*
 * Hides its object once the saved rank equals one of three set ranks. start tests at once, for a
 * rank reached earlier, and update tests again while the officer's rankcheck is set.
 */
#include "game/threats/bank.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/player/policemain.hpp"

namespace game {

void bank::describe(engine::TypeBuilder<bank>& t) {
    t.field("unlockrank", &bank::unlockrank, {.min = 0, .unit = "rank"})
        .field("unlockrank1", &bank::unlockrank1, {.min = 0, .unit = "rank"})
        .field("unlockrank2", &bank::unlockrank2, {.min = 0, .unit = "rank"});
    t.state("one", &bank::one);
}

void bank::start() {
    engine::SceneObject* officer = engine().findWithTag("police");
    police = officer ? officer->getComponent<policemain>() : nullptr;
    test();
}

// The rank changes only around the officer's rank check, so the test follows it.
void bank::update() {
    if (police && police->rankcheck) test();
}

void bank::test() {
    levelLoader.load(Key::rank);
    const int rank = levelLoader.rank;
    // The match is exact: with unlockrank 5, rank 4 or 6 leaves the object alone. After hiding it
    // once, one stops further tests from hiding it again.
    if (!one && (rank == unlockrank || rank == unlockrank1 || rank == unlockrank2)) {
        object().setActive(false);
        one = true;
    }
}

}  // namespace game

/*
 * Shows or hides a pedestrian group by where the officer, his car or his SWAT officer stands.
 * start finds the officer by tag, and update calls test about once per shootTime to compare
 * positions. The station check returns first, so a locked group stays hidden at any distance.
 */
#include "game/threats/pplwalk.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"

namespace game {

void pplwalk::describe(engine::TypeBuilder<pplwalk>& t) {
    t.field("pedestparent", &pplwalk::pedestparent)
        .field("xdis", &pplwalk::xdis, {.min = 0.0f, .unit = "units"})
        .field("zdis", &pplwalk::zdis, {.unit = "units"})
        .field("robbers", &pplwalk::robbers)
        .field("checkbase", &pplwalk::checkbase)
        .field("shootTime", &pplwalk::shootTime, {.min = 0.0f, .unit = "s"})
        .field("shootDelta", &pplwalk::shootDelta, {.unit = "s"});
    t.state("police", &pplwalk::police);
}

void pplwalk::start() {
    police = engine().findWithTag("police");
    officer = police ? police->getComponent<policemain>() : nullptr;
}

void pplwalk::update() {
    shootDelta -= time().deltaTime();
    levelLoader.load(Key::baseunlock);
    // The countdown above keeps running while the group is locked, so after a long lock the first
    // unlocked frame tests at once.
    if (checkbase && levelLoader.baseunlock <= 0) {
        show(pedestparent, false);
        return;
    }
    if (shootDelta >= 0.0f) return;
    shootDelta = shootTime;
    test();
}

void pplwalk::test() {
    if (!police) return;
    // The car is read at each test: there is none before the car shop's first car, and a new car
    // replaces the one selected before.
    engine::SceneObject* watcher = police;
    if (officer && officer->cardrive() && officer->car) watcher = officer->car;
    engine::SceneObject* swat = officer ? officer->swat.get() : nullptr;
    const engine::Vec3 at = object().position();
    const bool near = robbers || engine::distance(at, watcher->position()) <= xdis ||
                      (swat && engine::distance(at, swat->position()) <= xdis);
    if (!near) {
        show(pedestparent, false);
        return;
    }
    // With zdis at -15 and the group at z 100, a watcher at z 90 gives -10 and shows it. One at z
    // 80 gives -20 and changes nothing, so a group already shown stays until out of range.
    if (watcher->position().z - at.z > zdis || (swat && swat->position().z - at.z > zdis)) show(pedestparent, true);
}

}  // namespace game

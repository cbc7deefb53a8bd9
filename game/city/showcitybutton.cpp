/*
 * Shows the hub's buttons when the officer's body enters the zone and hides them when it leaves.
 * Both handlers look for the hub on the object of the collider that touched the zone, and load
 * each saved value before testing it.
 */
#include "game/city/showcitybutton.hpp"

#include "game/city/OfficerBody.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/common/Show.hpp"

namespace game {

void showcitybutton::onTriggerEnter(engine::Collider& other) {
    if (!isOfficerBody(other)) return;
    auto* hub = other.object().getComponent<cityupgrade>();
    if (!hub) return;
    levelLoader.load(Key::cityupbutton);
    levelLoader.load(Key::cityupgrade);
    if (levelLoader.cityupbutton == 1 && levelLoader.cityupgrade <= 1) show(hub->citybutton, true);
    levelLoader.load(Key::helibutton);
    if (levelLoader.helibutton == 1 && !hub->stopheli) show(hub->helibut, true);
    levelLoader.load(Key::carshopbutton);
    if (levelLoader.carshopbutton == 1) show(hub->carshopbutton, true);
}

void showcitybutton::onTriggerExit(engine::Collider& other) {
    if (!isOfficerBody(other)) return;
    auto* hub = other.object().getComponent<cityupgrade>();
    if (!hub) return;
    levelLoader.load(Key::cityupbutton);
    // The city level is not tested here, unlike on entry: a button shown at level 1 must still go
    // if the level reached 2 inside the zone.
    if (levelLoader.cityupbutton == 1) show(hub->citybutton, false);
    levelLoader.load(Key::helibutton);
    if (levelLoader.helibutton == 1) show(hub->helibut, false);
    levelLoader.load(Key::carshopbutton);
    if (levelLoader.carshopbutton == 1) show(hub->carshopbutton, false);
}

}  // namespace game

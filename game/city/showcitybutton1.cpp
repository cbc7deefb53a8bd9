/*
 * Shows and hides helicopter 2's button and the car-shop button as the officer's body enters and
 * leaves. The hub is looked up on the touching object each time, so nothing is remembered between
 * the two calls.
 */
#include "game/city/showcitybutton1.hpp"

#include "game/city/OfficerBody.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/common/Show.hpp"

namespace game {

void showcitybutton1::onTriggerEnter(engine::Collider& other) {
    if (!isOfficerBody(other)) return;
    auto* hub = other.object().getComponent<cityupgrade>();
    if (!hub) return;
    // No saved unlock is read for this button; `stopheli1` alone holds it back.
    if (!hub->stopheli1) show(hub->helibut1, true);
    levelLoader.load(Key::carshopbutton);
    if (levelLoader.carshopbutton == 1) show(hub->carshopbutton, true);
}

void showcitybutton1::onTriggerExit(engine::Collider& other) {
    if (!isOfficerBody(other)) return;
    auto* hub = other.object().getComponent<cityupgrade>();
    if (!hub) return;
    // Hidden whether it was shown or not: leaving always clears helicopter 2's button.
    show(hub->helibut1, false);
    levelLoader.load(Key::carshopbutton);
    if (levelLoader.carshopbutton == 1) show(hub->carshopbutton, false);
}

}  // namespace game

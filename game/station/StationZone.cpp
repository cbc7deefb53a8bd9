/*
 * A collider tagged "police" switches on one panel when it enters, chosen by firstPanel_, and
 * switches both panels off when it leaves.
 */
#include "game/station/StationZone.hpp"

#include "engine/physics/Collider.hpp"
#include "game/common/Show.hpp"

namespace game {

void StationZone::onTriggerEnter(engine::Collider& other) {
    if (other.isTrigger || !other.object().compareTag("police")) return;
    show(firstPanel_ ? fpanel : mainpanel, true);
}

void StationZone::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("police")) return;
    show(mainpanel, false);
    show(fpanel, false);
}

}  // namespace game

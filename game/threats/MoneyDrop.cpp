#include "game/threats/MoneyDrop.hpp"

#include "engine/core/SceneObject.hpp"

namespace game {

void dropmoney(engine::SceneObject& pickup, engine::SceneObject* /*officer*/) {
    // The pickup's own component (moneydrop) takes the officer it flies to once pickups have it.
    pickup.setActive(true);
}

}  // namespace game

#include "game/city/extendswitch.hpp"

#include "engine/core/SceneObject.hpp"

namespace game {

void extenddeactive::start() {
    levelLoader.load(Key::extend);
    if (levelLoader.extend >= deactivate) deactivateon();
}

void extenddeactive::deactivateon() { object().setActive(false); }

void extendeactivation::start() {
    levelLoader.load(Key::extend);
    if (levelLoader.extend >= activate) activateon();
}

// The objects directly below: what lies deeper keeps the state its scene gave it (a pad's own lock
// display, a dropped-in area that is still to come).
void extendeactivation::activateon() {
    for (engine::SceneObject* child : object().children()) child->setActive(true);
}

}  // namespace game

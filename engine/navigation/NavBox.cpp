/*
 * Enters a box into the NavigationWorld when it is enabled and takes it out when it is disabled or
 * destroyed.
 */
#include "engine/navigation/NavBox.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/navigation/NavigationWorld.hpp"

namespace engine {

void NavBox::onEnable() {
    NavigationWorld* world = engine().find<NavigationWorld>();
    if (!world) {
        log::error(std::string(typeName()) + " on " + object().path() +
                   ": navigation is not installed (installNavigation); the box is ignored");
        return;
    }
    world->addSource(*this);
}

void NavBox::onDisable() {
    if (world_) world_->removeSource(*this);
}

// Leaves the world here too, in case the box is destroyed while the world still counts it.
NavBox::~NavBox() {
    if (world_) world_->removeSource(*this);
}

}  // namespace engine

/*
 * Makes the navigation components loadable by type name and gives the engine the world that serves
 * them; a repeated call on the same engine only logs a warning, so nothing is registered or
 * created twice.
 */
#include "engine/navigation/Navigation.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavObstacle.hpp"
#include "engine/navigation/NavSurface.hpp"
#include "engine/navigation/NavigationWorld.hpp"

namespace engine {

void installNavigation(Engine& engine) {
    if (engine.find<NavigationWorld>()) {
        log::warning("installNavigation: navigation is already installed in this engine");
        return;
    }
    engine.types().add<NavSurface>("NavSurface");
    engine.types().add<NavObstacle>("NavObstacle");
    engine.types().add<NavMeshAgent>("NavMeshAgent");
    engine.own(std::make_unique<NavigationWorld>(engine));
}

}  // namespace engine

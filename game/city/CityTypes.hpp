// Registers the city's components, so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// building, the markers, waypoints, traffic groups, the city hub, its button zones and the pads.
void registerCityTypes(engine::TypeRegistry& types);

}  // namespace game

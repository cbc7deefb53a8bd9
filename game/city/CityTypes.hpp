// Registers the city's components, so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// building.
void registerCityTypes(engine::TypeRegistry& types);

}  // namespace game

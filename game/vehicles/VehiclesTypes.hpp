/*
 * Declares the function that registers the vehicle component types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void registerVehiclesTypes(engine::TypeRegistry& types);

}  // namespace game

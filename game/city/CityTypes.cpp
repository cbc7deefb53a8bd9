#include "game/city/CityTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/city/building.hpp"

namespace game {

void registerCityTypes(engine::TypeRegistry& types) { types.add<building>("building"); }

}  // namespace game

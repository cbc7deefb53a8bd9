#include "game/vehicles/VehiclesTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/vehicles/car.hpp"
#include "game/vehicles/carchaseai.hpp"
#include "game/vehicles/pave.hpp"

namespace game {

void registerVehiclesTypes(engine::TypeRegistry& types) {
    types.add<car>("car");
    types.add<carchaseai>("carchaseai");
    types.add<pave>("pave");
}

}  // namespace game

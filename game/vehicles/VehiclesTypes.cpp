#include "game/vehicles/VehiclesTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/vehicles/car.hpp"
#include "game/vehicles/carchaseai.hpp"
#include "game/vehicles/pave.hpp"
#include "game/vehicles/policeheli.hpp"
#include "game/vehicles/swatdispatch.hpp"
#include "game/vehicles/swatenable.hpp"

namespace game {

void registerVehiclesTypes(engine::TypeRegistry& types) {
    types.add<car>("car");
    types.add<carchaseai>("carchaseai");
    types.add<pave>("pave");
    types.add<policeheli>("policeheli");
    types.add<swatdispatch>("swatdispatch");
    types.add<swatenable>("swatenable");
}

}  // namespace game

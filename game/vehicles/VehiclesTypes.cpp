/*
 * Registers the vehicle components under the string names by which the type registry knows them.
 * Each name repeats its class name exactly, so renaming a class and its string together changes
 * the name it is looked up by. A new vehicle component needs its header included above and a line
 * here.
 */
#include "game/vehicles/VehiclesTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/vehicles/boat.hpp"
#include "game/vehicles/car.hpp"
#include "game/vehicles/carchaseai.hpp"
#include "game/vehicles/jetski.hpp"
#include "game/vehicles/pave.hpp"
#include "game/vehicles/plane.hpp"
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
    types.add<policeboat>("policeboat");
    types.add<boat>("boat");
    types.add<boaton>("boaton");
    types.add<policejetski>("policejetski");
    types.add<jetski>("jetski");
    types.add<jetskion>("jetskion");
    types.add<policeplane>("policeplane");
    types.add<planeon>("planeon");
}

}  // namespace game

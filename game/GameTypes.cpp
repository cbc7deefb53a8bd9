/*
 * Hands one type registry to the register function of each game subsystem in turn, so a component
 * type is known once its subsystem's function has run.
 */
#include "game/GameTypes.hpp"

#include "game/arrests/ArrestsTypes.hpp"
#include "game/city/CityTypes.hpp"
#include "game/player/JoystickTypes.hpp"
#include "game/player/PlayerTypes.hpp"
#include "game/progress/ProgressTypes.hpp"
#include "game/services/ServicesTypes.hpp"
#include "game/station/StationTypes.hpp"
#include "game/threats/ThreatsTypes.hpp"
#include "game/vehicles/VehiclesTypes.hpp"
#include "game/weapons/WeaponsTypes.hpp"

namespace game {

// The registry belongs to the caller; a subsystem left out of this list has its types unregistered
// by this call.
void registerGameTypes(engine::TypeRegistry& types) {
    registerServicesTypes(types);
    registerProgressTypes(types);
    registerPlayerTypes(types);
    registerJoystickTypes(types);
    registerCityTypes(types);
    registerArrestsTypes(types);
    registerStationTypes(types);
    registerThreatsTypes(types);
    registerVehiclesTypes(types);
    registerWeaponsTypes(types);
}

}  // namespace game

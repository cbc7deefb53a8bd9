/*
 * Adds the shop pad, both gun panels, the special-items panel, its pad and the taser offer to the
 * type registry, each under its class name.
 */
#include "game/weapons/WeaponsTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/weapons/ammo.hpp"
#include "game/weapons/ammoui.hpp"
#include "game/weapons/itemsurvive.hpp"

namespace game {

void registerWeaponsTypes(engine::TypeRegistry& types) {
    types.add<ammo>("ammo");
    types.add<ammoui>("ammoui");
    types.add<ammoui1>("ammoui1");
    types.add<itemsurvive>("itemsurvive");
    types.add<itemon>("itemon");
    types.add<handweapon>("handweapon");
}

}  // namespace game

/*
 * Adds the arrest component types to the registry it is given, each under a fixed name.
 */
#include "game/arrests/ArrestsTypes.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "game/arrests/SATRS.hpp"
#include "game/arrests/policehelper.hpp"
#include "game/arrests/prison.hpp"
#include "game/arrests/thief.hpp"
#include "game/arrests/thiefcount.hpp"
#include "game/arrests/thiefrunner.hpp"

namespace game {

void registerArrestsTypes(engine::TypeRegistry& types) {
    // The string is what scene files refer to, so changing one breaks the scenes that use it.
    types.add<thief>("thief");
    types.add<thiefcount>("thiefcount");
    types.add<thiefrunner>("thiefrunner");
    types.add<SATRS>("SATRS");
    types.add<prison>("prison");
    types.add<policehelper>("policehelper");
}

}  // namespace game

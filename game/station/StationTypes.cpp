/*
 * Adds the station components to the type registry: three levels, three hiring panels, the unlock
 * switch and three floor zones.
 */
#include "game/station/StationTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/station/baseunlock.hpp"
#include "game/station/baseup.hpp"
#include "game/station/baseup1.hpp"
#include "game/station/baseup2.hpp"
#include "game/station/baseupgrade.hpp"
#include "game/station/baseupgrade1.hpp"
#include "game/station/baseupgrade2.hpp"
#include "game/station/blockbase1.hpp"
#include "game/station/blockbase2.hpp"
#include "game/station/blockbase3.hpp"

namespace game {

void registerStationTypes(engine::TypeRegistry& types) {
    // Each string is independent of the class name beside it: renaming a class in code must leave
    // its string alone, or scene files using it no longer match.
    types.add<baseupgrade>("baseupgrade");
    types.add<baseupgrade1>("baseupgrade1");
    types.add<baseupgrade2>("baseupgrade2");
    types.add<baseup>("baseup");
    types.add<baseup1>("baseup1");
    types.add<baseup2>("baseup2");
    types.add<baseunlock>("baseunlock");
    types.add<blockbase1>("blockbase1");
    types.add<blockbase2>("blockbase2");
    types.add<blockbase3>("blockbase3");
}

}  // namespace game

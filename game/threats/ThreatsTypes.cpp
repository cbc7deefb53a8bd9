/*
 * Ties component types to the text names under which the registry knows them. Each string repeats
 * its class name letter for letter, so changing one breaks the scene files that use it.
 */
#include "game/threats/ThreatsTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/threats/Kidnapper.hpp"
#include "game/threats/OJig.hpp"
#include "game/threats/bank.hpp"
#include "game/threats/carsafetyalarm.hpp"
#include "game/threats/enemyonfoot.hpp"
#include "game/threats/gangselect.hpp"
#include "game/threats/gunman.hpp"
#include "game/threats/pedestwalk.hpp"
#include "game/threats/pplwalk.hpp"
#include "game/threats/riotmove.hpp"
#include "game/threats/safetyalarm.hpp"
#include "game/threats/stargo.hpp"
#include "game/threats/waveGenerator.hpp"
#include "game/threats/wavekilled.hpp"
#include "game/threats/witnesChose.hpp"
#include "game/threats/witness.hpp"

namespace game {

// A new component needs its header included above and a line here. SafetyMeter and dropmoney have
// none because they are a plain struct and a free function, used directly by code.
void registerThreatsTypes(engine::TypeRegistry& types) {
    types.add<enemyonfoot>("enemyonfoot");
    types.add<waveGenerator>("waveGenerator");
    types.add<wavekilled>("wavekilled");
    types.add<gangselect>("gangselect");
    types.add<gunman>("gunman");
    types.add<safetyalarm>("safetyalarm");
    types.add<carsafetyalarm>("carsafetyalarm");
    types.add<stargo>("stargo");
    // stargo1 has no header of its own in the list above; its class comes with another include.
    types.add<stargo1>("stargo1");
    types.add<pedestwalk>("pedestwalk");
    types.add<pplwalk>("pplwalk");
    types.add<OJig>("OJig");
    types.add<riotmove>("riotmove");
    types.add<Kidnapper>("Kidnapper");
    types.add<witnesChose>("witnesChose");
    types.add<witness>("witness");
    types.add<bank>("bank");
}

}  // namespace game

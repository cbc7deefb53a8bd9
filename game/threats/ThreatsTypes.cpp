#include "game/threats/ThreatsTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/threats/carsafetyalarm.hpp"
#include "game/threats/enemyonfoot.hpp"
#include "game/threats/gangselect.hpp"
#include "game/threats/gunman.hpp"
#include "game/threats/safetyalarm.hpp"
#include "game/threats/stargo.hpp"
#include "game/threats/waveGenerator.hpp"
#include "game/threats/wavekilled.hpp"

namespace game {

void registerThreatsTypes(engine::TypeRegistry& types) {
    types.add<enemyonfoot>("enemyonfoot");
    types.add<waveGenerator>("waveGenerator");
    types.add<wavekilled>("wavekilled");
    types.add<gangselect>("gangselect");
    types.add<gunman>("gunman");
    types.add<safetyalarm>("safetyalarm");
    types.add<carsafetyalarm>("carsafetyalarm");
    types.add<stargo>("stargo");
    types.add<stargo1>("stargo1");
}

}  // namespace game

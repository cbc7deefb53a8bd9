#include "game/player/PlayerTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/player/HudFeedback.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"

namespace game {

void registerPlayerTypes(engine::TypeRegistry& types) {
    types.add<policemain>("policemain");
    types.add<cameramovement>("cameramovement");
    types.add<HudFeedback>("HudFeedback");
}

}  // namespace game

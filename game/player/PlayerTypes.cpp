/*
 * Enters the officer and the components around him in the type registry, each under its own class
 * name. Changing a string here would leave scene files that use the old one without their type.
 */
#include "game/player/PlayerTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/player/HudFeedback.hpp"
#include "game/player/MoneyAttract.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/dog.hpp"
#include "game/player/dogunlock.hpp"
#include "game/player/moneydrop.hpp"
#include "game/player/policemain.hpp"

namespace game {

void registerPlayerTypes(engine::TypeRegistry& types) {
    types.add<policemain>("policemain");
    types.add<cameramovement>("cameramovement");
    types.add<HudFeedback>("HudFeedback");
    types.add<MoneyAttract>("MoneyAttract");
    types.add<moneydrop>("moneydrop");
    types.add<dog>("dog");
    types.add<dogunlock>("dogunlock");
}

}  // namespace game

#include "game/progress/ProgressTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/progress/loadfuckingscene.hpp"
#include "game/progress/loading.hpp"

namespace game {

void registerProgressTypes(engine::TypeRegistry& types) {
    types.add<loading>("loading");
    types.add<loadfuckingscene>("loadfuckingscene");
}

}  // namespace game

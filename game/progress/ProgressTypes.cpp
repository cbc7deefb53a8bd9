/*
 * Ties each progression component class to the name under which scene files ask for it; a name
 * changed here no longer matches the scenes that still use the old one.
 */
#include "game/progress/ProgressTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/progress/arrowtut.hpp"
#include "game/progress/loadfuckingscene.hpp"
#include "game/progress/loading.hpp"
#include "game/progress/rankcheck.hpp"
#include "game/progress/tut.hpp"
#include "game/progress/tutline.hpp"

namespace game {

void registerProgressTypes(engine::TypeRegistry& types) {
    types.add<loading>("loading");
    types.add<loadfuckingscene>("loadfuckingscene");
    types.add<tut>("tut");
    types.add<tutline>("tutline");
    types.add<rankcheck>("rankcheck");
    types.add<arrowtut>("arrowtut");
}

}  // namespace game

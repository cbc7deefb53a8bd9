// Registers the police stations' components, so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// baseupgrade, baseupgrade1, baseupgrade2, baseup, baseup1, baseup2, baseunlock, blockbase1..3.
void registerStationTypes(engine::TypeRegistry& types);

}  // namespace game

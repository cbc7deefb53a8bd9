// Registers the threats' components, so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// enemyonfoot, waveGenerator, wavekilled, gangselect, gunman.
void registerThreatsTypes(engine::TypeRegistry& types);

}  // namespace game

// Registers the officer's components, so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// policemain, cameramovement, MoneyAttract, moneydrop, dog, dogunlock.
void registerPlayerTypes(engine::TypeRegistry& types);

}  // namespace game

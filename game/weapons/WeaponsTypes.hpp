#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The weapon shop, the special-items panel and the taser offer.
void registerWeaponsTypes(engine::TypeRegistry& types);

}  // namespace game

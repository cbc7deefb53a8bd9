// Registers the progression components, so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// loading, loadfuckingscene, tut, tutline, rankcheck, arrowtut.
void registerProgressTypes(engine::TypeRegistry& types);

}  // namespace game

// Every component type of the game, registered in one call so that scene files can name them. The
// game, the headless runner and every game test fixture call this; a new subsystem adds its own
// register function to GameTypes.cpp and nowhere else.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void registerGameTypes(engine::TypeRegistry& types);

}  // namespace game

// Registers the arrest components (criminals, their groups, the robbers' runs, the cleared-group stars
// and the prison), so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

// thief, thiefcount, thiefrunner, SATRS, prison.
void registerArrestsTypes(engine::TypeRegistry& types);

}  // namespace game

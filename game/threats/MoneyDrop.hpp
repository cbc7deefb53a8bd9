// The money a fallen criminal leaves: a pickup under it comes out for the officer who felled it.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

// Shows `pickup`; `officer` (may be null) is the one it flies to.
void dropmoney(engine::SceneObject& pickup, engine::SceneObject* officer);

}  // namespace game

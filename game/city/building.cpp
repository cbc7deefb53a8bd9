#include "game/city/building.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

void building::start() {
    if (auto* mesh = getComponent<engine::MeshRenderer>()) fm = mesh->materialName();
}

}  // namespace game

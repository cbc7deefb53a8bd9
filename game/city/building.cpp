/*
 * Swaps materials by name across all child meshes, inactive ones included. start() must have found
 * fm first, because seethrough() picks the parts by it.
 */
#include "game/city/building.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

void building::start() {
    auto* mesh = getComponent<engine::MeshRenderer>();
    if (!mesh)
        for (engine::MeshRenderer* part : object().getComponentsInChildren<engine::MeshRenderer>(true))
            if (part->object().compareTag("building")) {
                mesh = part;
                break;
            }
    if (mesh) fm = mesh->materialName();
}

void building::seethrough(bool on) {
    const std::string& from = on ? fm : alpha;
    const std::string& to = on ? alpha : fm;
    // While either name is empty nothing changes, so no part can end up with a nameless material.
    if (from.empty() || to.empty()) return;
    for (engine::MeshRenderer* mesh : object().getComponentsInChildren<engine::MeshRenderer>(true))
        if (mesh->materialName() == from) mesh->setMaterial(to);
}

}  // namespace game

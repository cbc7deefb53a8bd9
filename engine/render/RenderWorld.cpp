/*
 * Checks the renderers of a scene the first time it is active at the start of a frame, and keeps
 * the list of renderers whose looks are mid-blend. Renderers join and leave through addBlend and
 * removeBlend, and frameStep advances those listed.
 */
#include "engine/render/RenderWorld.hpp"

#include <algorithm>

#include "engine/render/MaterialTable.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {

void checkSubtree(SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && !r->destroyed()) r->checkContent();
    for (SceneObject* child : o.children()) checkSubtree(*child);
}

}  // namespace

void RenderWorld::addBlend(Renderer& renderer) {
    if (std::find(blends_.begin(), blends_.end(), &renderer) == blends_.end()) blends_.push_back(&renderer);
}

void RenderWorld::removeBlend(Renderer& renderer) {
    auto it = std::find(blends_.begin(), blends_.end(), &renderer);
    if (it == blends_.end()) return;
    if (iterating_) {
        *it = nullptr;
        // The slot is emptied, not erased, because erasing would shift later entries under
        // frameStep's index and skip one; frameStep clears the nulls once its loop ends.
        holes_ = true;
    } else {
        blends_.erase(it);
    }
}

std::size_t RenderWorld::blendCount() const {
    return static_cast<std::size_t>(std::count_if(blends_.begin(), blends_.end(), [](Renderer* r) { return r; }));
}

void RenderWorld::beginFrame(float) {
    Scene& scene = engine_.scene();
    if (checked_ == &scene) return;
    checked_ = &scene;
    for (SceneObject* root : scene.roots()) checkSubtree(*root);
}

void RenderWorld::frameStep(float dt) {
    iterating_ = true;
    // An index survives the vector growing during the loop, which an iterator might not.
    for (std::size_t i = 0; i < blends_.size(); ++i)
        if (Renderer* r = blends_[i]) r->advanceBlend(dt);
    iterating_ = false;
    if (holes_) {
        std::erase(blends_, nullptr);
        holes_ = false;
    }
}

void RenderWorld::sceneUnloading(Scene& scene) {
    std::erase_if(blends_, [&](Renderer* r) { return !r || &r->scene() == &scene; });
    if (auto* table = engine_.find<MaterialTable>()) table->forgetScene(scene);
    // Without this, a later scene allocated at the same address would pass for one already
    // checked.
    if (checked_ == &scene) checked_ = nullptr;
}

}  // namespace engine

// The render module's part of the frame: checks the renderers of each newly loaded scene against the
// material table (objects loaded inactive included, so a typo shows at load, not when the object first
// appears) and advances the material blends that are running.
#pragma once

#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {

class Renderer;

class RenderWorld : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Render; }
    explicit RenderWorld(Engine& engine) : engine_(engine) {}

    // A renderer joins while it blends; both are safe during frameStep.
    void addBlend(Renderer& renderer);
    void removeBlend(Renderer& renderer);
    std::size_t blendCount() const;

    // Runs checkContent on every renderer of the active scene the first frame it is seen.
    void beginFrame(float dt) override;
    void frameStep(float dt) override;
    void sceneUnloading(Scene& scene) override;

private:
    Engine& engine_;
    const Scene* checked_ = nullptr;
    std::vector<Renderer*> blends_;
    bool iterating_ = false;
    bool holes_ = false;
};

}  // namespace engine

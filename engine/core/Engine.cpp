#include "engine/core/Engine.hpp"

#include <algorithm>

namespace engine {

namespace {
// Past this many fixed steps in one frame the rest is dropped, so a long stall does not snowball.
constexpr int kMaxFixedStepsPerFrame = 10;
}  // namespace

const char* toString(FrameSlot slot) {
    switch (slot) {
        case FrameSlot::Services: return "Services";
        case FrameSlot::Input: return "Input";
        case FrameSlot::Ui: return "Ui";
        case FrameSlot::Physics: return "Physics";
        case FrameSlot::Render: return "Render";
        case FrameSlot::Particles: return "Particles";
        case FrameSlot::Navigation: return "Navigation";
        case FrameSlot::Animation: return "Animation";
        case FrameSlot::Store: return "Store";
    }
    return "?";
}

Engine::Engine(std::uint64_t seed)
    : random_(seed), scheduler_(time_), scenes_(std::make_unique<SceneManager>(*this)) {
    provide<Time>(&time_);
    provide<Random>(&random_);
    provide<Scheduler>(&scheduler_);
    provide<TypeRegistry>(&types_);
    provide<MainThreadQueue>(&mainThread_);
}

Engine::~Engine() {
    // Scenes go first: their components may still call the modules from onDestroy.
    scenes_->unloadAll();
    scenes_.reset();
    systems_.clear();
    while (!owned_.empty()) owned_.pop_back();
}

void Engine::addSystem(EngineSystem& system) {
    auto after = std::upper_bound(systems_.begin(), systems_.end(), system.slot(),
                                  [](FrameSlot slot, const EngineSystem* s) { return slot < s->slot(); });
    systems_.insert(after, &system);
}

std::vector<FrameSlot> Engine::frameOrder() const {
    std::vector<FrameSlot> out;
    for (const EngineSystem* s : systems_) out.push_back(s->slot());
    return out;
}

template <class F>
void Engine::forEachScene(F&& f) {
    f(scenes_->persistent());
    f(scenes_->active());
}

void Engine::frame(float dt) {
    inFrame_ = true;
    time_.realDeltaTime_ = dt;
    time_.realTime_ += dt;
    // Decided once for the whole frame: an ad that ends during this frame's real-clock step resumes
    // the game on the next, so no frame is half paused.
    const bool paused = time_.paused_;
    time_.deltaTime_ = paused ? 0.0f : dt;
    time_.setFixedStep(false);
    if (!paused) {
        time_.time_ += dt;
        ++time_.frameCount_;
    }

    mainThread_.drain();
    for (EngineSystem* s : systems_) s->realTimeStep(dt);
    if (paused) {
        endFrame();
        return;
    }
    for (EngineSystem* s : systems_) s->beginFrame(dt);
    forEachScene([](Scene& s) { s.runStarts(); });

    fixedAccumulator_ += dt;
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= Time::kFixedStep) {
        fixedAccumulator_ -= Time::kFixedStep;
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0;
            break;
        }
        time_.setFixedStep(true);
        forEachScene([](Scene& s) { s.runFixedUpdate(); });
        for (EngineSystem* s : systems_) s->fixedStep(Time::kFixedStep);
        time_.setFixedStep(false);
    }

    forEachScene([](Scene& s) { s.runUpdate(); });
    scheduler_.runDueCalls();
    scheduler_.resumeDueRoutines();
    for (EngineSystem* s : systems_) s->frameStep(dt);
    forEachScene([](Scene& s) { s.runLateUpdate(); });
    endFrame();
}

void Engine::endFrame() {
    // Also in a paused frame: a service callback may have saved something or asked for a scene load.
    for (EngineSystem* s : systems_) s->endOfFrame();
    inFrame_ = false;
    scenes_->endOfFrame();
}

SceneObject* Engine::findWithTag(std::string_view tag) {
    if (SceneObject* o = scenes_->persistent().findWithTag(tag)) return o;
    return scenes_->active().findWithTag(tag);
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out = scenes_->persistent().findAllWithTag(tag);
    for (SceneObject* o : scenes_->active().findAllWithTag(tag)) out.push_back(o);
    return out;
}

void Engine::sceneUnloading(Scene& scene) {
    for (EngineSystem* s : systems_) s->sceneUnloading(scene);
    scheduler_.purgeDestroyed();
}

}  // namespace engine

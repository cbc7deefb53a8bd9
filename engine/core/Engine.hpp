// The engine: clock, random generator, scheduler, type registry, scenes, the systems that plug into the
// frame (physics, navigation, animation, the preference store) and the services components may ask for.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

// Where a module runs in the frame. Every frame hook walks the modules in this order, whatever order
// they were installed in, so the game, the headless runner, the desktop and every test fixture run
// the same frame:
//   realTimeStep  Services (the simulated ad network, on the real clock, also while the game is paused)
//   beginFrame    Input (this frame's touches), Ui, Render
//   fixedStep     Physics (the step, then trigger and contact callbacks), Particles (projectile hits)
//   frameStep     Render, Particles, Navigation (agents move), Animation (controllers, clip events)
//   endOfFrame    Store (the preference store commits what this frame saved)
enum class FrameSlot { Services, Input, Ui, Physics, Render, Particles, Navigation, Animation, Store };

const char* toString(FrameSlot slot);

// A module that takes part in the frame at fixed points.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Its place in the frame; modules of one slot run in install order.
    virtual FrameSlot slot() const = 0;
    // Every frame, paused or not, right after the main-thread queue: modules on the real clock (the
    // simulated ad network), with the frame's real seconds.
    virtual void realTimeStep(float /*realDt*/) {}
    // First in the game's frame, before any start: input for this frame.
    virtual void beginFrame(float /*dt*/) {}
    // Inside each fixed step, after every fixedUpdate: the physics step and its callbacks, then hits.
    virtual void fixedStep(float /*dt*/) {}
    // After delayed calls and routines: navigation agents, then animation controllers.
    virtual void frameStep(float /*dt*/) {}
    // Last in the frame: commit what this frame saved.
    virtual void endOfFrame() {}
    // The scene is about to be released: drop everything that points into it.
    virtual void sceneUnloading(Scene& /*scene*/) {}
};

class Engine {
public:
    explicit Engine(std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    TypeRegistry& types() { return types_; }
    SceneManager& scenes() { return *scenes_; }
    Scene& scene() { return scenes_->active(); }
    MainThreadQueue& mainThread() { return mainThread_; }

    // Takes ownership of a module (physics world, navigation, store...), provides it as a service of
    // type T and, when it is an EngineSystem, runs it in the frame at its slot. Owned modules outlive
    // every scene, so components may call them from onDestroy.
    template <class T> T& own(std::unique_ptr<T> module) {
        T& ref = *module;
        provide<T>(&ref);
        if constexpr (std::is_base_of_v<EngineSystem, T>) addSystem(ref);
        owned_.push_back(std::shared_ptr<void>(std::move(module)));
        return ref;
    }
    // The modules in frame order.
    const std::vector<EngineSystem*>& systems() const { return systems_; }
    std::vector<FrameSlot> frameOrder() const;

    // Service locator: modules and the app provide their services; components find them by type.
    template <class T> void provide(T* service) { services_[std::type_index(typeid(T))] = service; }
    template <class T> T* find() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T> T& get() const {
        T* service = find<T>();
        assert(service && "service not provided");
        return *service;
    }

    // One frame of `dt` seconds, in the documented order: starts, fixed steps, update, delayed calls
    // and routines, systems, lateUpdate, end of frame (store commit, deferred scene loads). While time is
    // paused only the main-thread queue, the real-clock systems and the end of frame run.
    void frame(float dt);
    bool inFrame() const { return inFrame_; }

    // Active objects with the tag in the persistent scene first, then the active scene.
    SceneObject* findWithTag(std::string_view tag);
    std::vector<SceneObject*> findAllWithTag(std::string_view tag);

    // Called by the scene manager before a scene's memory goes.
    void sceneUnloading(Scene& scene);

    // The clock SceneObject::changeStamp reads. tickChangeClock returns the current value and moves the
    // clock on, so an object changed after the tick has a stamp above the value returned.
    const std::uint64_t& changeClock() const { return changeClock_; }
    std::uint64_t tickChangeClock() { return changeClock_++; }

private:
    template <class F> void forEachScene(F&& f);
    void endFrame();
    void addSystem(EngineSystem& system);

    Time time_;
    Random random_;
    Scheduler scheduler_;
    TypeRegistry types_;
    MainThreadQueue mainThread_;
    std::vector<std::shared_ptr<void>> owned_;
    std::vector<EngineSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::uint64_t changeClock_ = 1;  // before the scenes: their objects read it
    std::unique_ptr<SceneManager> scenes_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
};

}  // namespace engine

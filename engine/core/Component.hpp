// The base of every engine and game component: lifecycle hooks, enabled flag, delayed calls, routines.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"

namespace engine {

class Collider;
class Component;
class Engine;
class Random;
class Scene;
class SceneObject;
class TypeInfo;
struct Collision;

// Which per-frame hooks a type overrides; only those are iterated each frame. The physics world
// tracks contacts only where a component listens to them.
enum HookBits : std::uint8_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookCollision = 1u << 3,
};

// A frame hook run over a stretch of a hook list: from `at` on, every live component of one exact type,
// leaving `at` at the first component of another type (or at `end`), also when a hook throws.
using HookPass = void (*)(Component* const*& at, Component* const* end);
struct HookPasses {
    HookPass fixedUpdate;
    HookPass update;
    HookPass lateUpdate;
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Lifecycle, in the order of the frame (see ARCHITECTURE.md). `start` runs once per instance,
    // before its first update, on the first frame its object is active and it is enabled.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics callbacks reach disabled components too, and both objects of a pair.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    // One call per projectile of `emitter`'s particle effect that hit this object.
    virtual void onParticleCollision(SceneObject& /*emitter*/) {}

    bool enabled() const { return enabled_; }
    // Runs onEnable/onDisable when the object is active; the first enable also queues `start`.
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyed() const;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;
    // Inline: components read the clock every frame.
    const Time& time() const { return *time_; }
    Random& random() const;
    const TypeInfo* typeInfo() const { return type_; }
    // Alive until the component is destroyed; what a Ref to it checks.
    HandleId handleId() const { return handle_.id(); }
    // The registered type name, or "Component" for unregistered test types.
    std::string_view typeName() const;

    template <class T> T* getComponent() const;

    // The hook passes for components made as exactly T (addComponent<T>, the type registry): they call
    // T's hooks directly instead of through the vtable, so a hook list's stretch of one type runs as one
    // loop (in list order, as before). hookPassesOf<Component>() calls through the vtable, for any type.
    template <class T> static const HookPasses& hookPassesOf();

    // Delayed call of a registered operation of this component, by name, after `seconds` of game time.
    // Several pending calls of one name all fire; they run while the object is inactive and die with
    // the component. An unknown name logs an error naming this component and schedules nothing.
    void invoke(std::string_view op, float seconds);
    bool isInvoking(std::string_view op) const;
    void cancelInvoke(std::string_view op);
    void cancelInvokes();

    // Starts a routine owned by this component: its body runs now up to its first wait. The routine
    // stops when this object is deactivated or destroyed, or by stopRoutine/stopAllRoutines.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

private:
    friend class SceneObject;
    friend class Scene;
    friend class TypeRegistry;
    friend class TypeInfo;

    // Recomputes live_ from the state it stands for; called wherever that state changes.
    void refreshLive();
    template <class T, HookBits hook> static void runHookPass(Component* const*& at, Component* const* end);

    SceneObject* object_ = nullptr;
    const Time* time_ = nullptr;  // the engine's, set on attach
    const HookPasses* hookPasses_ = nullptr;  // set on attach at the latest
    const TypeInfo* type_ = nullptr;
    Handle handle_;
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    // Started, enabled, not destroyed and on an object active in the hierarchy: what the frame hooks
    // check, cached in one byte because the update pass reads it for every component every frame.
    bool live_ = false;
};

template <class T>
constexpr std::uint8_t hookMaskOf() {
    static_assert(std::is_base_of_v<Component, T>);
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
    using CollisionHook = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), CollisionHook> ||
                  !std::is_same_v<decltype(&T::onCollisionStay), CollisionHook> ||
                  !std::is_same_v<decltype(&T::onCollisionExit), CollisionHook>)
        mask |= kHookCollision;
    return mask;
}

template <class T>
const HookPasses& Component::hookPassesOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static constexpr HookPasses passes{&runHookPass<T, kHookFixedUpdate>, &runHookPass<T, kHookUpdate>,
                                       &runHookPass<T, kHookLateUpdate>};
    return passes;
}

template <class T, HookBits hook>
void Component::runHookPass(Component* const*& at, Component* const* end) {
    const HookPasses* const mine = &hookPassesOf<T>();
    Component* const* it = at;
    try {
        for (; it != end && (*it)->hookPasses_ == mine; ++it) {
            Component* c = *it;
            assert(c->live_ == (c->started_ && c->isActiveAndEnabled()));
            if (!c->live_) continue;
            if constexpr (std::is_same_v<T, Component>) {
                if constexpr (hook == kHookFixedUpdate) c->fixedUpdate();
                else if constexpr (hook == kHookUpdate) c->update();
                else c->lateUpdate();
            } else {
                // A qualified call: T is the component's own type, so this is the override the vtable
                // would find.
                assert(typeid(*c) == typeid(T));
                T& typed = static_cast<T&>(*c);
                if constexpr (hook == kHookFixedUpdate) typed.T::fixedUpdate();
                else if constexpr (hook == kHookUpdate) typed.T::update();
                else typed.T::lateUpdate();
            }
        }
    } catch (...) {
        at = it;  // the pass logs the failure and goes on after this component
        throw;
    }
    at = it;
}

}  // namespace engine

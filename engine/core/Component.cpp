/*
 * Answers a component's state questions from its own flags combined with its object's, and hands
 * delayed calls and routines to the engine's scheduler with this component as their owner.
 * Enabling and disabling also drive the lifecycle hooks. The frame passes read a cached live flag,
 * so it has to be refreshed whenever a flag behind it changes.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
Random& Component::random() const { return engine().random(); }

std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name()) : "Component"; }

// The null test precedes the question to the object, so an unattached component counts as
// destroyed and isActiveAndEnabled stops there without dereferencing null.
bool Component::destroyed() const { return destroyed_ || object_ == nullptr || object_->destroyed(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed() && object_->activeInHierarchy(); }

void Component::refreshLive() { live_ = started_ && isActiveAndEnabled(); }

void Component::setEnabled(bool on) {
    // Repeating the present value runs no hooks; a destroyed component stores the new flag but
    // gets no callbacks.
    if (enabled_ == on || destroyed()) {
        enabled_ = on;
        return;
    }
    enabled_ = on;
    // Comes before the return below because the cached flag must follow even when no hook runs, as
    // on an inactive object.
    refreshLive();
    Scene& s = scene();
    if (s.building() || !object_->activeInHierarchy()) return;
    if (on) {
        if (!awoken_) {
            // Set before the call, so an awake that toggles the enabled flag cannot run itself a
            // second time.
            awoken_ = true;
            callSafely(*this, "awake", [](Component& c) { c.awake(); });
        }
        callSafely(*this, "onEnable", [](Component& c) { c.onEnable(); });
        s.queueStart(*this);
    } else {
        callSafely(*this, "onDisable", [](Component& c) { c.onDisable(); });
    }
}

void Component::invoke(std::string_view op, float seconds) {
    const OpInfo* info = type_ ? type_->op(op) : nullptr;
    if (!info) {
        log::error("invoke: " + std::string(typeName()) + " on " + object_->path() + " has no operation '" +
                   std::string(op) + "'");
        return;
    }
    if (destroyed()) return;
    engine().scheduler().invoke(*this, *info, seconds);
}

bool Component::isInvoking(std::string_view op) const { return engine().scheduler().isInvoking(*this, op); }
void Component::cancelInvoke(std::string_view op) { engine().scheduler().cancelInvoke(*this, op); }
void Component::cancelInvokes() { engine().scheduler().cancelInvokes(*this); }

RoutineHandle Component::startRoutine(Routine routine) {
    // A routine cannot run on an inactive or destroyed object; drop it as the frame would stop it anyway.
    if (destroyed() || !object_->activeInHierarchy()) {
        log::warning("startRoutine: " + object_->path() + " is inactive; the routine does not run");
        return {};
    }
    return engine().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { engine().scheduler().stop(handle); }
void Component::stopAllRoutines() { engine().scheduler().stopAll(*this); }

}  // namespace engine

/*
 * Plays one state of a controller asset at a time and keeps what belongs to this figure: parameter
 * values, clip time and the objects its states show. Binding loads the asset, sizes values_ and
 * shown_ to match it and enters the default state; advance then takes a transition, moves the clip
 * time and fires the events passed. The asset refers to parameters and shown objects by index, so
 * asset_, values_ and shown_ have to change together. A clip event can call back into this class,
 * which is why entering a state changes epoch_ and the firing code checks it.
 */
#include "engine/animation/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/animation/AnimationSystem.hpp"
#include "engine/animation/AnimatorLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

using Controller = AnimatorController;
using ParamType = AnimatorController::ParamType;

namespace {

// A frame stall over a very short looping clip must not turn into thousands of event calls.
constexpr long kMaxLoopsPerAdvance = 64;

std::string seconds(double t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f s", t);
    return buffer;
}

}  // namespace

std::string Animator::who() const {
    std::string text = "Animator on " + object().path();
    if (!controller.empty()) text += " (controller '" + controller + "')";
    return text;
}

// The key alone decides what counts as a repeat; a different text under a known key is not logged.
void Animator::reportOnce(const std::string& key, LogLevel level, const std::string& text) {
    if (reported_.insert(key).second) log::write(level, text);
}

// Binding succeeds here only if the controller name is set already. Otherwise start, play,
// setController or the first parameter call binds later.
void Animator::awake() {
    if (auto* system = engine().find<AnimationSystem>()) system->add(*this);
    bind();
}

// Makes the same call as onDisable: applyShows asks isActiveAndEnabled() whether to show or hide.
void Animator::onEnable() { applyShows(); }

void Animator::onDisable() { applyShows(); }

void Animator::start() {
    // Until this is set, readyToAdvance() is false and the system passes this animator over.
    // checkEvents also waits for it, so components added between awake and start are counted.
    started_ = true;
    if (controller.empty()) reportOnce("controller:", LogLevel::Error, who() + ": no controller set; it does not animate");
    bind();
    checkEvents();
}

void Animator::onDestroy() {
    if (auto* system = engine().find<AnimationSystem>()) system->remove(*this);
}

bool Animator::bind() {
    if (bound_) return asset_ != nullptr;
    // Not latched: code that adds an Animator sets its controller right after, when awake has run.
    if (controller.empty()) return false;
    // Latched before the lookups, so a failed load is not tried again on every parameter call.
    // After a failure only setController can bring in an asset.
    bound_ = true;
    auto* library = engine().find<AnimatorLibrary>();
    if (!library) {
        reportOnce("library:", LogLevel::Error, who() + ": no animator library (installAnimation was not called)");
        return false;
    }
    std::string error;
    asset_ = library->find(controller, &error);
    if (!asset_) {
        reportOnce("controller:" + controller, LogLevel::Error, who() + ": " + error);
        return false;
    }
    values_.clear();
    // One value per parameter in the asset's order, because a condition's parameter index is used
    // on both lists.
    for (const auto& p : asset_->parameters()) values_.push_back(Value{p.boolDefault, p.floatDefault, p.intDefault});
    // Has to come before enter, which applies the state's shows through shown_.
    findShown();
    enter(asset_->defaultState());
    return true;
}

void Animator::setController(std::string_view name) {
    // Nothing is bound yet, so there are no values to carry over and an ordinary bind does the
    // work.
    if (!bound_) {
        controller = std::string(name);
        bind();
        if (started_) checkEvents();
        return;
    }
    auto* library = engine().find<AnimatorLibrary>();
    std::string error = "no animator library (installAnimation was not called)";
    const Controller* next = library ? library->find(name, &error) : nullptr;
    if (!next) {
        log::error(who() + ": cannot switch to controller '" + std::string(name) + "': " + error);
        return;
    }
    // Built beside the old list, since the old asset and old values are both still read here. An
    // int "ammo" at 3 stays 3 if the new controller also has an int "ammo"; if it declares a float
    // of that name, the new default is used.
    std::vector<Value> values;
    for (const auto& p : next->parameters()) {
        Value v{p.boolDefault, p.floatDefault, p.intDefault};
        // asset_ is null here when an earlier bind failed; each parameter then starts from its
        // default.
        int old = asset_ ? asset_->parameterIndex(p.name) : -1;
        if (old >= 0 && asset_->parameters()[static_cast<std::size_t>(old)].type == p.type)
            v = values_[static_cast<std::size_t>(old)];
        values.push_back(v);
    }
    controller = std::string(name);
    // What the old controller showed goes with it.
    for (const Ref<SceneObject>& o : shown_)
        if (o) o->setActive(false);
    // Asset and values are swapped before findShown and enter, which read them. When a clip event
    // made the switch, the new epoch from enter ends the firing pass over the old state's events.
    asset_ = next;
    values_ = std::move(values);
    findShown();
    enter(asset_->defaultState());
    if (started_) checkEvents();
}

// Binds on demand, so parameters can be used before start. An unknown name and a wrong type share
// the key "param:<name>", which limits each name to one line.
int Animator::parameter(std::string_view name, ParamType type, const char* call) {
    if (!bind()) return -1;
    int index = asset_->parameterIndex(name);
    std::string key = "param:" + std::string(name);
    if (index < 0) {
        reportOnce(key, LogLevel::Warning,
                   who() + ": no parameter '" + std::string(name) + "'; " + call + " ignored");
        return -1;
    }
    ParamType actual = asset_->parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        reportOnce(key, LogLevel::Warning,
                   who() + ": parameter '" + std::string(name) + "' is a " + toString(actual) + ", not a " +
                       toString(type) + "; " + call + " ignored");
        return -1;
    }
    return index;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameter(name, ParamType::Bool, "setBool"); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameter(name, ParamType::Float, "setFloat"); i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
void Animator::setInt(std::string_view name, int value) {
    if (int i = parameter(name, ParamType::Int, "setInt"); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
// A trigger lives in the same b member as a bool; the type check in parameter() keeps setBool away
// from it.
void Animator::setTrigger(std::string_view name) {
    if (int i = parameter(name, ParamType::Trigger, "setTrigger"); i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameter(name, ParamType::Trigger, "resetTrigger"); i >= 0)
        values_[static_cast<std::size_t>(i)].b = false;
}
bool Animator::getBool(std::string_view name) {
    int i = parameter(name, ParamType::Bool, "getBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
float Animator::getFloat(std::string_view name) {
    int i = parameter(name, ParamType::Float, "getFloat");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
int Animator::getInt(std::string_view name) {
    int i = parameter(name, ParamType::Int, "getInt");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
bool Animator::isTriggerSet(std::string_view name) {
    int i = parameter(name, ParamType::Trigger, "isTriggerSet");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::play(std::string_view state) {
    if (!bind()) return;
    int index = asset_->stateIndex(state);
    if (index < 0) {
        reportOnce("state:" + std::string(state), LogLevel::Warning,
                   who() + ": no state '" + std::string(state) + "'; play ignored");
        return;
    }
    // No condition or exit time is consulted, and playing the current state restarts it.
    enter(index);
}

const std::string& Animator::currentState() const {
    // Gives the returned reference something to refer to that outlives the call when no asset is
    // bound.
    static const std::string none;
    return asset_ ? asset_->states()[static_cast<std::size_t>(state_)].name : none;
}

float Animator::normalizedTime() const {
    if (!asset_) return 0.0f;
    const auto& s = asset_->states()[static_cast<std::size_t>(state_)];
    // time_ counts every loop, so a looping 2 s clip at 5 s gives fmod 1 and a progress of 0.5.
    // Other clips are held at their length by advance. The parser refuses lengths of 0 or less, so
    // the division has a positive divisor.
    double t = s.loop ? std::fmod(time_, s.length) : time_;
    return static_cast<float>(t / s.length);
}

// Every change of state goes through here. justEntered_ makes the next advance include events at
// time 0, and the new epoch tells a running fireEvents that its state is over.
void Animator::enter(int state) {
    state_ = state;
    time_ = 0.0;
    justEntered_ = true;
    ++epoch_;
    applyShows();
}

void Animator::findShown() {
    shown_.clear();
    for (const std::string& path : asset_->shownPaths()) {
        SceneObject* o = object().find(path);
        if (!o)
            reportOnce("shows:" + path, LogLevel::Warning,
                       who() + ": its controller shows '" + path + "', which is not below " + object().path());
        // A missing object is still added as an empty entry, so that positions keep matching the
        // indices in a state's shows.
        shown_.emplace_back(o);
    }
}

void Animator::applyShows() {
    if (!asset_ || shown_.empty()) return;
    const bool running = isActiveAndEnabled();
    const auto& shows = asset_->states()[static_cast<std::size_t>(state_)].shows;
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (SceneObject* o = shown_[i].get())
            o->setActive(running && std::find(shows.begin(), shows.end(), i) != shows.end());
}

// The parser gives Set to triggers only, and Greater and Less to ints and floats only, so whatever
// is not an int in those two cases is a float.
bool Animator::holds(const Controller::Condition& c) const {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    ParamType type = asset_->parameters()[static_cast<std::size_t>(c.parameter)].type;
    switch (c.compare) {
        case Controller::Compare::Set: return v.b;
        case Controller::Compare::Equals:
            if (type == ParamType::Bool) return v.b == c.boolValue;
            if (type == ParamType::Int) return v.i == c.intValue;
            return v.f == c.floatValue;
        case Controller::Compare::Greater: return type == ParamType::Int ? v.i > c.intValue : v.f > c.floatValue;
        case Controller::Compare::Less: return type == ParamType::Int ? v.i < c.intValue : v.f < c.floatValue;
    }
    return false;
}

bool Animator::takeTransition() {
    const auto& transitions = asset_->transitions();
    const auto& state = asset_->states()[static_cast<std::size_t>(state_)];
    // Transitions from "any" win over those of the current state, so that "die" interrupts anything.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : transitions) {
            bool fromAny = t.from == Controller::kAnyState;
            // The first pass looks only at transitions from "any", the second only at those from
            // the current state.
            if (pass == 0 ? !fromAny : t.from != state_) continue;
            // From "any" into the state already playing would restart it every frame while a bool holds.
            if (fromAny && t.to == state_) continue;
            // Exit time is measured in clip lengths over all loops: 3 s into a looping 2 s clip is
            // 1.5, enough for an exit time of 1.5 but not for 2.
            if (t.exitTime && time_ / state.length < *t.exitTime) continue;
            bool all = true;
            for (const auto& c : t.conditions) all = all && holds(c);
            if (!all) continue;
            // Triggers are used up only once the whole transition holds; one that fails on another
            // condition leaves them set for a later frame.
            for (const auto& c : t.conditions)
                if (c.compare == Controller::Compare::Set) values_[static_cast<std::size_t>(c.parameter)].b = false;
            enter(t.to);
            return true;
        }
    }
    return false;
}

void Animator::advance(float dt) {
    if (!asset_) return;
    // Judged on the time reached by the previous advance, so dt is then spent entirely in the
    // state that results.
    takeTransition();
    const auto& state = asset_->states()[static_cast<std::size_t>(state_)];
    double from = time_;
    double to = time_ + static_cast<double>(dt) * state.speed;
    // A 1 s clip at 0.9 moved by 0.2 stops at 1.0. The next advance has from equal to to, so an
    // event at the very end does not fire again.
    if (!state.loop && to > state.length) to = state.length;
    bool inclusive = justEntered_;
    justEntered_ = false;
    // Stored, like the cleared justEntered_, before any event runs: an event that enters a state
    // resets both, and writing them afterwards would undo that.
    time_ = to;
    fireEvents(from, to, inclusive);
}

void Animator::fireEvents(double from, double to, bool fromInclusive) {
    const auto& state = asset_->states()[static_cast<std::size_t>(state_)];
    if (state.events.empty() || to < from) return;
    unsigned epoch = epoch_;
    // Passes are numbered from the state's entry. In a looping 2 s clip going from 1.5 to 4.5,
    // passes 0 to 2 are walked, and an event at 0.5 falls on 0.5, 2.5 and 4.5, of which the last
    // two fire.
    long firstPass = state.loop ? static_cast<long>(std::floor(from / state.length)) : 0;
    long lastPass = state.loop ? static_cast<long>(std::floor(to / state.length)) : 0;
    // After a long stall the oldest passes are dropped and the latest kept.
    if (lastPass - firstPass > kMaxLoopsPerAdvance) firstPass = lastPass - kMaxLoopsPerAdvance;
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        for (const auto& event : state.events) {
            double at = static_cast<double>(pass) * state.length + event.time;
            // The start is normally left out and the end included, so an event exactly on a frame
            // boundary fires in one frame and not in both.
            bool inside = (fromInclusive ? at >= from : at > from) && at <= to;
            if (!inside) continue;
            fire(event);
            // The event may have switched state or controller, or destroyed the figure.
            if (epoch_ != epoch || destroyed()) return;
        }
    }
}

// Calls the operation on every component that has it, not just the first. A std::exception from
// one is logged and the rest still run, but destroying this animator stops the loop.
void Animator::fire(const Controller::ClipEvent& event) {
    const auto& components = object().components();
    bool reached = false;
    // By index: the operation may add components to the object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed() || !c->typeInfo()) continue;
        const OpInfo* op = c->typeInfo()->op(event.op);
        if (!op) continue;
        reached = true;
        try {
            op->call(*c);
        } catch (const std::exception& e) {
            log::error(who() + ": clip event '" + event.op + "' of state '" + currentState() + "' failed: " + e.what());
        }
        if (destroyed()) return;
    }
    // No operation has run in this case, so state_ is still the state the event belongs to.
    if (!reached) reportMissingOp(asset_->states()[static_cast<std::size_t>(state_)], event);
}

void Animator::reportMissingOp(const Controller::State& state, const Controller::ClipEvent& event) {
    // The key leaves out the event time, so the check at start and a later firing give one line
    // between them, as do two events in a state calling the same operation.
    reportOnce("event:" + asset_->name() + ":" + state.name + ":" + event.op, LogLevel::Error,
               "controller '" + asset_->name() + "' (" + asset_->source() + "), state '" + state.name +
                   "': event at " + seconds(event.time) + " calls '" + event.op + "', which no component on " +
                   object().path() + " has");
}

// Goes through all states, so a missing operation is reported at start or on a controller switch
// even if its state is never played.
void Animator::checkEvents() {
    if (!asset_) return;
    for (const auto& state : asset_->states()) {
        for (const auto& event : state.events) {
            bool found = false;
            for (const auto& c : object().components())
                if (!c->destroyed() && c->typeInfo() && c->typeInfo()->op(event.op)) found = true;
            if (!found) reportMissingOp(state, event);
        }
    }
}

}  // namespace engine

// The animation controller of a figure: holds its parameter values, plays one state of its controller
// asset at a time, follows the transitions and fires the clip events that call operations on the
// object's components (a strike calling `killenemy`). The desktop poses figures from currentState()
// and normalizedTime().
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimatorController.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {

class Animator : public Component {
public:
    // Designer values.
    std::string controller;  // asset name: content/animators/<controller>.json

    // Parameters by name. An unknown name, or a name of another type, is ignored with one log line per
    // animator and name. A trigger stays set until a transition that tests it is taken.
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    void setInt(std::string_view name, int value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name);
    float getFloat(std::string_view name);
    int getInt(std::string_view name);
    bool isTriggerSet(std::string_view name);

    // Enters the state at its start (its events at time 0 fire on the next advance); triggers stay as
    // they are. An unknown state is logged once and ignored.
    void play(std::string_view state);
    // Puts another controller on at run time: the new one starts in its default state, and parameter
    // values whose name and type it also has are kept. A controller that cannot be loaded is logged
    // and the old one stays.
    void setController(std::string_view name);

    // "" before a controller is bound.
    const std::string& currentState() const;
    // Progress through the current clip, 0..1 (a looping clip starts over at 0 each pass).
    float normalizedTime() const;
    // Seconds of clip time since the state was entered, counting every loop.
    double stateTime() const { return time_; }
    const AnimatorController* controllerAsset() const { return asset_; }

    // One frame: takes at most one transition (from "any" first, then from the current state, each in
    // file order), then advances the clip by dt × speed and fires the events passed over. Run by
    // AnimationSystem for enabled animators on active objects.
    void advance(float dt);
    bool readyToAdvance() const { return started_ && asset_ != nullptr; }

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<Animator>& t) { t.field("controller", &Animator::controller); }

private:
    struct Value {
        bool b = false;
        float f = 0.0f;
        int i = 0;
    };

    bool bind();
    // Logs once per animator for each distinct key.
    void reportOnce(const std::string& key, LogLevel level, const std::string& text);
    // The index of the parameter, or -1 after logging (once) why it cannot be used as `type`.
    int parameter(std::string_view name, AnimatorController::ParamType type, const char* call);
    void enter(int state);
    // Finds the objects the controller's states show; one not below this object is logged once.
    void findShown();
    // The shown objects are active while this animator runs and its state names them, else inactive.
    void applyShows();
    bool takeTransition();
    bool holds(const AnimatorController::Condition& c) const;
    void fireEvents(double from, double to, bool fromInclusive);
    void fire(const AnimatorController::ClipEvent& event);
    // Reports every clip event whose operation no component on the object has.
    void checkEvents();
    void reportMissingOp(const AnimatorController::State& state, const AnimatorController::ClipEvent& event);
    std::string who() const;

    const AnimatorController* asset_ = nullptr;
    bool bound_ = false;
    bool started_ = false;
    std::vector<Value> values_;
    std::vector<Ref<SceneObject>> shown_;  // by the controller's shownPaths()
    int state_ = 0;
    double time_ = 0.0;
    bool justEntered_ = false;
    // Changes on every state entry, so that an event that switches states stops the rest of the pass.
    unsigned epoch_ = 0;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine

// A controller asset: the parameters, states, transitions and clip events that one kind of figure
// (officer, criminal, prompt panel) animates by. Read-only once parsed; many Animators share one.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class TypeRegistry;

// A controller file that cannot be used; the message names the file and the item at fault.
class ControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnimatorController {
public:
    enum class ParamType { Bool, Float, Int, Trigger };

    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        bool boolDefault = false;
        float floatDefault = 0.0f;
        int intDefault = 0;
    };

    // Set: a trigger is set. Bools compare with Equals only.
    enum class Compare { Equals, Greater, Less, Set };

    struct Condition {
        int parameter = 0;
        Compare compare = Compare::Set;
        bool boolValue = false;
        float floatValue = 0.0f;
        int intValue = 0;
    };

    struct ClipEvent {
        double time = 0.0;  // seconds into the clip, 0..length
        std::string op;     // parameterless operation called on the animated object's components
    };

    struct State {
        std::string name;
        double length = 1.0;  // seconds of the clip at speed 1
        bool loop = false;
        float speed = 1.0f;
        std::vector<ClipEvent> events;  // sorted by time
        // Objects shown while the state plays, as indices into shownPaths(): a prompt panel, a badge.
        std::vector<std::size_t> shows;
    };

    static constexpr int kAnyState = -1;

    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;  // all must hold
        // Clip progress (time / length, counting loops: 2.0 = two passes) the state must have reached.
        std::optional<double> exitTime;
    };

    // Checks everything that can be checked without an object. With `types`, every clip event must name
    // an operation that some registered component type has. `source` names the file in messages.
    // Throws ControllerError.
    static AnimatorController parse(const nlohmann::json& doc, std::string name, std::string source,
                                    const TypeRegistry* types);
    static AnimatorController parse(std::string_view text, std::string name, std::string source,
                                    const TypeRegistry* types);

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    // Every object some state shows, as a path below the animated object ("Prompts/Tut1"), once each.
    const std::vector<std::string>& shownPaths() const { return shownPaths_; }
    // -1 when absent.
    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

private:
    std::string name_;
    std::string source_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
    std::vector<std::string> shownPaths_;
    // By name: a controller may list many, and figures look them up as they spawn.
    std::map<std::string, int, std::less<>> parameterByName_;
    std::map<std::string, int, std::less<>> stateByName_;
};

const char* toString(AnimatorController::ParamType type);

}  // namespace engine

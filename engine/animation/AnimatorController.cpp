/*
 * Turns a controller's JSON into an AnimatorController, or throws ControllerError naming the
 * source and the item at fault. Parameters are read first, then states, the default state and
 * transitions, because later parts refer to earlier ones by name and are stored as indices. Reader
 * checks the JSON types and words the messages, while the two name maps serve duplicate checks,
 * these lookups and callers at run time. Animator relies on what is refused here: it indexes its
 * lists, divides by clip length and compares values without checking again.
 */
#include "engine/animation/AnimatorController.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "engine/core/JsonText.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

// Gives the same words the file uses for 'type', so messages match what the designer wrote.
const char* toString(AnimatorController::ParamType type) {
    switch (type) {
        case AnimatorController::ParamType::Bool: return "bool";
        case AnimatorController::ParamType::Float: return "float";
        case AnimatorController::ParamType::Int: return "int";
        case AnimatorController::ParamType::Trigger: return "trigger";
    }
    return "?";
}

namespace {

using json = nlohmann::json;

// Collects the file name and the path to the item so that every message reads "file: item: problem".
class Reader {
public:
    // Keeps a reference, so the source string has to outlive the reader.
    explicit Reader(const std::string& source) : source_(source) {}

    // An empty where stands for the document itself and is left out. Otherwise a message reads
    // like "walk.json: state 'run': 'length' must be above 0 seconds". Since this never returns,
    // the checks below can use the value right after a failed test without an else.
    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw ControllerError(source_ + ": " + (where.empty() ? "" : where + ": ") + problem);
    }

    // A misspelt key would otherwise be ignored and the designer would wonder why nothing happens.
    void onlyKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where) const {
        // Also the guard for the lookups that follow: callers run onlyKeys on an item before they
        // call find or required on it.
        if (!object.is_object()) fail(where, "expected an object, got " + preview(object));
        for (const auto& [key, value] : object.items()) {
            bool known = std::any_of(allowed.begin(), allowed.end(), [&key = key](const char* a) { return key == a; });
            if (!known) fail(where, "unknown key '" + clipped(key) + "'");
        }
    }

    // The reference points into the document and is valid only as long as that is.
    const json& required(const json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) fail(where, std::string("missing '") + key + "'");
        return *it;
    }

    std::string string(const json& value, const std::string& where, const char* what) const {
        // The type is tested first because get_ref throws the library's own exception on anything
        // but a string.
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            fail(where, std::string(what) + " must be a non-empty string, got " + preview(value));
        return value.get<std::string>();
    }

    double number(const json& value, const std::string& where, const char* what) const {
        // Finiteness is tested besides the type because a document built in memory can hold NaN or
        // infinity.
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            fail(where, std::string(what) + " must be a number, got " + preview(value));
        return value.get<double>();
    }

    float single(const json& value, const std::string& where, const char* what) const {
        std::optional<float> n = floatOf(value);
        if (!n) fail(where, std::string(what) + " must be a number a float holds, got " + preview(value));
        return *n;
    }

    int integer(const json& value, const std::string& where, const char* what) const {
        // Goes by how the number is stored: 3 passes, while 3.0 is a floating-point value and is
        // refused.
        if (!value.is_number_integer()) fail(where, std::string(what) + " must be a whole number, got " + preview(value));
        std::optional<std::int32_t> n = int32Of(value);
        if (!n) fail(where, std::string(what) + " is out of range");
        return *n;
    }

    bool boolean(const json& value, const std::string& where, const char* what) const {
        if (!value.is_boolean()) fail(where, std::string(what) + " must be true or false, got " + preview(value));
        return value.get<bool>();
    }

    const json& array(const json& value, const std::string& where, const char* what) const {
        if (!value.is_array()) fail(where, std::string(what) + " must be a list, got " + preview(value));
        return value;
    }

private:
    const std::string& source_;
};

// Asks whether any registered type has the operation, as the figure is not known while parsing.
// Animator::checkEvents later asks the same of the components actually on the object.
bool opExists(const TypeRegistry& types, const std::string& op) {
    for (const TypeInfo* t : types.all())
        if (t->op(op)) return true;
    return false;
}

}  // namespace

AnimatorController AnimatorController::parse(std::string_view text, std::string name, std::string source,
                                             const TypeRegistry* types) {
    json doc;
    try {
        doc = parseJsonText(text, source);
    } catch (const JsonTextError& e) {
        // Rethrown as ControllerError, so that bad JSON and a bad controller reach the caller as
        // one exception type.
        throw ControllerError(e.what());
    }
    return parse(doc, std::move(name), std::move(source), types);
}

AnimatorController AnimatorController::parse(const json& doc, std::string name, std::string source,
                                             const TypeRegistry* types) {
    AnimatorController c;
    c.name_ = std::move(name);
    c.source_ = std::move(source);
    // Bound to the controller's own copy of the source, because the parameter has just been moved
    // from.
    Reader r(c.source_);
    r.onlyKeys(doc, {"parameters", "states", "default", "transitions"}, "");

    if (auto it = doc.find("parameters"); it != doc.end()) {
        const json& list = r.array(*it, "", "'parameters'");
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Items go by their position, counted from 1, until the name has been read; after that
            // messages use the name.
            std::string where = "parameter " + std::to_string(i + 1);
            const json& p = list[i];
            r.onlyKeys(p, {"name", "type", "default"}, where);
            Parameter param;
            param.name = r.string(r.required(p, "name", where), where, "'name'");
            where = "parameter '" + clipped(param.name) + "'";
            if (c.parameterIndex(param.name) >= 0) r.fail(where, "declared twice");
            std::string type = r.string(r.required(p, "type", where), where, "'type'");
            // Without a 'default' key the value that Parameter starts with stays.
            auto def = p.find("default");
            if (type == "bool") {
                param.type = ParamType::Bool;
                if (def != p.end()) param.boolDefault = r.boolean(*def, where, "'default'");
            } else if (type == "float") {
                param.type = ParamType::Float;
                if (def != p.end()) param.floatDefault = r.single(*def, where, "'default'");
            } else if (type == "int") {
                param.type = ParamType::Int;
                if (def != p.end()) param.intDefault = r.integer(*def, where, "'default'");
            } else if (type == "trigger") {
                param.type = ParamType::Trigger;
                if (def != p.end()) r.fail(where, "a trigger has no default (it starts unset)");
            } else {
                r.fail(where, "unknown type '" + clipped(type) + "' (bool, float, int or trigger)");
            }
            // The size before the push is the index the parameter is about to get. The name is
            // copied into the map first, since the next line moves it away.
            c.parameterByName_.emplace(param.name, static_cast<int>(c.parameters_.size()));
            c.parameters_.push_back(std::move(param));
        }
    }

    const json& states = r.array(r.required(doc, "states", ""), "", "'states'");
    if (states.empty()) r.fail("", "'states' is empty; a controller needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::string where = "state " + std::to_string(i + 1);
        const json& s = states[i];
        r.onlyKeys(s, {"name", "length", "loop", "speed", "events", "shows"}, where);
        State state;
        state.name = r.string(r.required(s, "name", where), where, "'name'");
        where = "state '" + clipped(state.name) + "'";
        // A state of this name could not be told apart from the wildcard in a transition's 'from'.
        if (state.name == "any") r.fail(where, "'any' is reserved for transitions from every state");
        if (c.stateIndex(state.name) >= 0) r.fail(where, "declared twice");
        state.length = r.number(r.required(s, "length", where), where, "'length'");
        // Animator divides by the length to get progress, loop passes and exit times.
        if (state.length <= 0.0) r.fail(where, "'length' must be above 0 seconds");
        if (auto it = s.find("loop"); it != s.end()) state.loop = r.boolean(*it, where, "'loop'");
        if (auto it = s.find("speed"); it != s.end()) {
            state.speed = r.single(*it, where, "'speed'");
            // Events are fired only for time moving forward. A speed of 0 is accepted and holds
            // the clip where it is.
            if (state.speed < 0.0f) r.fail(where, "'speed' must not be negative");
        }
        if (auto it = s.find("events"); it != s.end()) {
            const json& events = r.array(*it, where, "'events'");
            for (std::size_t e = 0; e < events.size(); ++e) {
                std::string at = where + ": event " + std::to_string(e + 1);
                r.onlyKeys(events[e], {"time", "call"}, at);
                ClipEvent ev;
                ev.time = r.number(r.required(events[e], "time", at), at, "'time'");
                ev.op = r.string(r.required(events[e], "call", at), at, "'call'");
                // Both ends count as inside: in a 1.2 s clip an event at 0 or 1.2 is accepted and
                // one at 1.3 is not.
                if (ev.time < 0.0 || ev.time > state.length)
                    r.fail(at, "'time' " + std::to_string(ev.time) + " is outside the clip (0 to " +
                                   std::to_string(state.length) + " s)");
                // Without a type registry the operation name is not checked here.
                if (types && !opExists(*types, ev.op))
                    r.fail(at, "calls '" + clipped(ev.op) + "', which no component type has as an operation");
                state.events.push_back(std::move(ev));
            }
            // Animator fires events in list order, so they have to be sorted by time. The stable
            // sort keeps events at the same time in file order.
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        }
        if (auto it = s.find("shows"); it != s.end()) {
            const json& shows = r.array(*it, where, "'shows'");
            for (std::size_t k = 0; k < shows.size(); ++k) {
                std::string at = where + ": shows " + std::to_string(k + 1);
                std::string path = r.string(shows[k], at, "a shown object");
                // Below the animated object only, so that one controller serves every figure it is put on.
                bool bad = path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos;
                // Looks at each part between slashes for "." and "..". For "Panel/Hint" the parts
                // are 0 to 5 and 6 to 10; from then becomes 11, past the size of 10, and the loop
                // ends.
                for (std::size_t from = 0; !bad && from <= path.size();) {
                    std::size_t to = std::min(path.find('/', from), path.size());
                    std::string_view part(path.data() + from, to - from);
                    bad = part == "." || part == "..";
                    from = to + 1;
                }
                if (bad) r.fail(at, "'" + clipped(path) + "' must name an object below the animated one (\"Panel/Hint\")");
                // Each path is stored once per controller and states refer to it by index: if two
                // states show "Panel/Hint", both hold the same number. For a new path the index
                // equals the old size, which is where push_back puts it; it is worked out first
                // because push_back may invalidate the iterator.
                auto known = std::find(c.shownPaths_.begin(), c.shownPaths_.end(), path);
                std::size_t index = static_cast<std::size_t>(known - c.shownPaths_.begin());
                if (known == c.shownPaths_.end()) c.shownPaths_.push_back(path);
                // A path repeated within one state is accepted and kept once.
                if (std::find(state.shows.begin(), state.shows.end(), index) == state.shows.end()) state.shows.push_back(index);
            }
        }
        c.stateByName_.emplace(state.name, static_cast<int>(c.states_.size()));
        c.states_.push_back(std::move(state));
    }

    std::string def = r.string(r.required(doc, "default", ""), "", "'default'");
    // Possible only now that all states are known, so the default may name any of them, wherever
    // it stands in the file.
    c.defaultState_ = c.stateIndex(def);
    if (c.defaultState_ < 0) r.fail("", "default state '" + clipped(def) + "' is not a state");

    if (auto it = doc.find("transitions"); it != doc.end()) {
        const json& list = r.array(*it, "", "'transitions'");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = "transition " + std::to_string(i + 1);
            const json& t = list[i];
            r.onlyKeys(t, {"from", "to", "when", "exitTime"}, where);
            Transition tr;
            std::string from = r.string(r.required(t, "from", where), where, "'from'");
            std::string to = r.string(r.required(t, "to", where), where, "'to'");
            where += " (" + clipped(from) + " -> " + clipped(to) + ")";
            tr.from = from == "any" ? kAnyState : c.stateIndex(from);
            if (from != "any" && tr.from < 0) r.fail(where, "unknown state '" + clipped(from) + "'");
            tr.to = c.stateIndex(to);
            if (tr.to < 0) r.fail(where, "unknown state '" + clipped(to) + "'");
            if (auto e = t.find("exitTime"); e != t.end()) {
                // Has to precede the loop check below, which uses tr.from as an index into the
                // states.
                if (tr.from == kAnyState) r.fail(where, "a transition from 'any' has no exit time");
                tr.exitTime = r.number(*e, where, "'exitTime'");
                if (*tr.exitTime < 0.0) r.fail(where, "'exitTime' must not be negative");
                // A clip that does not loop is held at its length, so its progress ends at 1. A
                // looping one keeps counting, and 2.5 means halfway through the third pass.
                if (!c.states_[static_cast<std::size_t>(tr.from)].loop && *tr.exitTime > 1.0)
                    r.fail(where, "'exitTime' above 1 is never reached: '" + clipped(from) + "' does not loop");
            }
            if (auto w = t.find("when"); w != t.end()) {
                const json& conds = r.array(*w, where, "'when'");
                for (std::size_t k = 0; k < conds.size(); ++k) {
                    std::string at = where + ": condition " + std::to_string(k + 1);
                    const json& cj = conds[k];
                    r.onlyKeys(cj, {"param", "op", "value"}, at);
                    std::string pname = r.string(r.required(cj, "param", at), at, "'param'");
                    Condition cond;
                    // Stored as an index, which Animator uses on both the parameter list and its
                    // own values.
                    cond.parameter = c.parameterIndex(pname);
                    if (cond.parameter < 0) r.fail(at, "unknown parameter '" + clipped(pname) + "'");
                    const Parameter& p = c.parameters_[static_cast<std::size_t>(cond.parameter)];
                    if (p.type == ParamType::Trigger) {
                        // Refused rather than ignored, so a designer does not take a comparison on
                        // a trigger to have an effect.
                        if (cj.contains("op") || cj.contains("value"))
                            r.fail(at, "trigger '" + clipped(pname) + "' takes no 'op' or 'value' (it holds when set)");
                        cond.compare = Compare::Set;
                    } else {
                        std::string op = r.string(r.required(cj, "op", at), at, "'op'");
                        const json& value = r.required(cj, "value", at);
                        // Greater and less are left out for bools, which lets Animator::holds
                        // treat those comparisons as int or float only.
                        if (op == "==") cond.compare = Compare::Equals;
                        else if (op == ">" && p.type != ParamType::Bool) cond.compare = Compare::Greater;
                        else if (op == "<" && p.type != ParamType::Bool) cond.compare = Compare::Less;
                        else
                            r.fail(at, "'" + clipped(op) + "' does not apply to " + toString(p.type) + " '" + clipped(pname) +
                                           "' (bool: ==; float and int: ==, >, <)");
                        // Only the member matching the parameter's type is filled, and holds picks
                        // the member by that same type.
                        if (p.type == ParamType::Bool) cond.boolValue = r.boolean(value, at, "'value'");
                        else if (p.type == ParamType::Int) cond.intValue = r.integer(value, at, "'value'");
                        else cond.floatValue = r.single(value, at, "'value'");
                    }
                    tr.conditions.push_back(cond);
                }
            }
            // With neither, the transition would fire every frame and the source state could never show.
            if (tr.conditions.empty() && !tr.exitTime) r.fail(where, "needs conditions ('when') or an 'exitTime'");
            // File order is kept, and it decides which transition wins when several from the same
            // source hold at once.
            c.transitions_.push_back(std::move(tr));
        }
    }
    return c;
}

// Gives -1 for an undeclared name. The parser calls this while the map is still filling, which is
// how a second declaration is noticed.
int AnimatorController::parameterIndex(std::string_view name) const {
    auto it = parameterByName_.find(name);
    return it == parameterByName_.end() ? -1 : it->second;
}

// Works like parameterIndex, -1 included; "any" also gives -1, as no state can have that name.
int AnimatorController::stateIndex(std::string_view name) const {
    auto it = stateByName_.find(name);
    return it == stateByName_.end() ? -1 : it->second;
}

}  // namespace engine

/*
 * Reads one value of a running game as JSON, addressed by a text path such as "/A/B.position" or
 * "/A/B#Animator.state". Parsing splits the path and throws on whatever the type registry and the
 * member tables can already rule out. Reading happens later, against the live engine, and puts
 * what it cannot find into the result's error instead of throwing. Both steps use the same two
 * tables, one for objects and one for components, so a new row is accepted and read without
 * further changes.
 */
#include "app/common/Query.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/services/LocalAdService.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiElement.hpp"

namespace app {

namespace {

using nlohmann::json;

// Rounded so that traces stay short and read well; a millimetre is finer than any rule needs.
json tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
json vec(const engine::Vec3& v) { return json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

// A plain function pointer is enough here, as the readers capture nothing; ComponentMember needs
// std::function because the readers made by as() carry another one inside.
struct ObjectMember {
    const char* name;
    json (*read)(const engine::SceneObject&);
};

const ObjectMember kObjectMembers[] = {
    {"position", [](const engine::SceneObject& o) { return vec(o.position()); }},
    {"localPosition", [](const engine::SceneObject& o) { return vec(o.localPosition()); }},
    {"rotation", [](const engine::SceneObject& o) { return vec(o.eulerAngles()); }},
    {"activeSelf", [](const engine::SceneObject& o) { return json(o.activeSelf()); }},
    {"activeInHierarchy", [](const engine::SceneObject& o) { return json(o.activeInHierarchy()); }},
    {"tag", [](const engine::SceneObject& o) { return json(o.tag()); }},
    {"childCount", [](const engine::SceneObject& o) { return json(o.childCount()); }},
};

// The engine's members of components, beyond their described fields. `types` names the registered
// types a path may ask this of (empty: every type); the read returns null for a component of another kind.
struct ComponentMember {
    const char* name;
    std::vector<const char*> types;
    std::function<json(engine::Component&)> read;
};

// The element and the canvas found through its parents must both be active and enabled; without a
// canvas it counts as hidden. Nothing else is asked, such as whether it lies within the screen.
bool uiShown(const engine::Component& c) {
    if (!c.isActiveAndEnabled()) return false;
    const engine::Canvas* canvas = c.object().getComponentInParent<engine::Canvas>();
    return canvas && canvas->isActiveAndEnabled();
}

// Wraps a reader for a concrete T in the table's common signature, so that rows for animators,
// agents and UI elements fit in one list. The cast is checked on each read, so f is never called
// on a component of another class.
template <class T, class F>
std::function<json(engine::Component&)> as(F f) {
    return [f](engine::Component& c) -> json {
        auto* typed = dynamic_cast<T*>(&c);
        return typed ? json(f(*typed)) : json();
    };
}

json animatorParameter(engine::Animator& a, const engine::AnimatorController::Parameter& p) {
    using Type = engine::AnimatorController::ParamType;
    switch (p.type) {
        case Type::Bool: return a.getBool(p.name);
        case Type::Float: return tidy(a.getFloat(p.name));
        case Type::Int: return a.getInt(p.name);
        case Type::Trigger: return a.isTriggerSet(p.name);
    }
    // Reached only for a type outside the four cases.
    return json();
}

const std::vector<ComponentMember>& componentMembers() {
    // Built on the first call and kept until the program ends; being const, it never reallocates,
    // so the row pointers builtIn() returns stay valid.
    static const std::vector<ComponentMember> members = {
        {"enabled", {}, [](engine::Component& c) { return json(c.enabled()); }},
        {"state", {"Animator"}, as<engine::Animator>([](engine::Animator& a) { return a.currentState(); })},
        {"parameters", {"Animator"}, as<engine::Animator>([](engine::Animator& a) {
             json all = json::object();
             // An animator without a controller gives an empty object, not null.
             if (const auto* asset = a.controllerAsset())
                 for (const auto& p : asset->parameters()) all[p.name] = animatorParameter(a, p);
             return all;
         })},
        {"playing", {"ParticleEffect"}, as<engine::ParticleEffect>([](engine::ParticleEffect& p) { return p.isPlaying(); })},
        {"emitting", {"ParticleEffect"}, as<engine::ParticleEffect>([](engine::ParticleEffect& p) { return p.isEmitting(); })},
        {"particles", {"ParticleEffect"}, as<engine::ParticleEffect>([](engine::ParticleEffect& p) { return p.particles().size(); })},
        {"visible", {"Text", "Image", "Button", "Slider"}, as<engine::UiElement>([](engine::UiElement& e) { return uiShown(e); })},
        {"destination", {"NavMeshAgent"}, as<engine::NavMeshAgent>([](engine::NavMeshAgent& a) { return vec(a.destination()); })},
        {"remainingDistance", {"NavMeshAgent"}, as<engine::NavMeshAgent>([](engine::NavMeshAgent& a) { return tidy(a.remainingDistance()); })},
        {"hasPath", {"NavMeshAgent"}, as<engine::NavMeshAgent>([](engine::NavMeshAgent& a) { return a.hasPath(); })},
        {"velocity", {"NavMeshAgent"}, as<engine::NavMeshAgent>([](engine::NavMeshAgent& a) { return vec(a.velocity()); })},
    };
    return members;
}

// The names are compared exactly: "visible" applies to "Slider", but not to a type derived from it
// under another name.
bool appliesTo(const ComponentMember& m, std::string_view type) {
    return m.types.empty() || std::any_of(m.types.begin(), m.types.end(), [&](const char* t) { return type == t; });
}

// The first matching row wins, so two rows may share a name only if their type lists do not
// overlap.
const ComponentMember* builtIn(std::string_view type, std::string_view name) {
    for (const ComponentMember& m : componentMembers())
        if (m.name == name && appliesTo(m, type)) return &m;
    return nullptr;
}

// Parameters are the controller's, which a path cannot be checked against before the animator binds.
bool isAnimatorParameterName(std::string_view type, std::string_view name) { return type == "Animator" && !name.empty(); }

std::string objectMemberNames() {
    std::string out;
    for (const ObjectMember& m : kObjectMembers) out += std::string(out.empty() ? "" : ", ") + m.name;
    return out;
}

}  // namespace

// The current scene is searched first, so its object hides one with the same path among the
// persistent objects. Null when neither has it.
engine::SceneObject* findObject(engine::Engine& engine, const std::string& path) {
    engine::SceneObject* object = engine.scene().findByPath(path);
    return object ? object : engine.scenes().persistent().findByPath(path);
}

Query Query::parse(const std::string& path, const engine::TypeRegistry& types) {
    auto fail = [&](const std::string& why) -> QueryError { return QueryError("'" + path + "': " + why); };
    Query q;
    q.path_ = path;
    // The prefix is seven characters long and all that follows is the key, dots included:
    // "$prefs.a.b" asks for "a.b". Whether the key exists is left to read().
    if (path.rfind("$prefs.", 0) == 0) {
        q.kind_ = Kind::Prefs;
        q.member_ = path.substr(7);
        if (q.member_.empty()) throw fail("no key after $prefs.");
        return q;
    }
    // Has to come after the $prefs. test, since those paths start with '$' too.
    if (path.rfind("$", 0) == 0) {
        if (path != "$ads.showing") throw fail("the service paths are $prefs.KEY and $ads.showing");
        q.kind_ = Kind::Ads;
        return q;
    }
    if (path.empty() || path[0] != '/') throw fail("expected an object path starting with '/', or $prefs.KEY");
    std::size_t hash = path.find('#');
    if (hash == std::string::npos) {
        // "/A/B.member": the member follows the last dot of the last name.
        std::size_t slash = path.rfind('/');
        // Only a dot in the last name counts. "/A/B.v2.tag" splits into object "/A/B.v2" and
        // member "tag"; "/A.x/B" is refused because its dot comes before the last slash. "/A/B."
        // lacks a member and "/A/.tag" a name, so both are refused as well.
        std::size_t dot = path.rfind('.');
        if (dot == std::string::npos || dot < slash || dot + 1 == path.size() || dot == slash + 1)
            throw fail("expected PATH.member or PATH#Type.member");
        q.object_ = path.substr(0, dot);
        q.member_ = path.substr(dot + 1);
        bool known = std::any_of(std::begin(kObjectMembers), std::end(kObjectMembers),
                                 [&](const ObjectMember& m) { return q.member_ == m.name; });
        if (!known) throw fail("objects have no member '" + q.member_ + "' (there are " + objectMemberNames() + ")");
        return q;
    }
    q.kind_ = Kind::Component;
    q.object_ = path.substr(0, hash);
    // Searching from the '#' lets object names contain dots. In "/A#Animator.state" the '#' is at
    // 2 and the dot at 11, so the type is the 8 characters from 3 on. A '#' before index 2 would
    // leave no object name.
    std::size_t dot = path.find('.', hash);
    if (hash < 2 || dot == std::string::npos || dot == hash + 1 || dot + 1 == path.size())
        throw fail("expected PATH#Type.member");
    q.type_ = path.substr(hash + 1, dot - hash - 1);
    q.member_ = path.substr(dot + 1);
    const engine::TypeInfo* type = types.find(q.type_);
    if (!type) throw fail("no component type '" + q.type_ + "'");
    // For an Animator any name that is not empty passes here, so a mistyped parameter only shows
    // up as an error from read().
    if (!type->field(q.member_) && !builtIn(q.type_, q.member_) && !isAnimatorParameterName(q.type_, q.member_))
        throw fail(q.type_ + " has no field or member '" + q.member_ + "'");
    return q;
}

// Tries described fields, then the built-in table, then animator parameters, and the first hit
// wins. A parameter called "state" is therefore hidden by the built-in one and can be seen only
// inside "parameters". When nothing matches, out is left untouched.
bool Query::readMember(engine::Component& c, const std::string& member, json& out) {
    if (const engine::FieldInfo* f = c.typeInfo() ? c.typeInfo()->field(member) : nullptr) {
        out = f->get(c);
        return true;
    }
    const std::string_view type = c.typeName();
    if (const ComponentMember* m = builtIn(type, member)) {
        out = m->read(c);
        return true;
    }
    if (auto* animator = dynamic_cast<engine::Animator*>(&c)) {
        if (const auto* asset = animator->controllerAsset())
            for (const auto& p : asset->parameters())
                if (p.name == member) {
                    out = animatorParameter(*animator, p);
                    return true;
                }
    }
    return false;
}

// Lists table rows only; described fields and single animator parameters are not among them.
std::vector<std::string> Query::builtInMembers(const engine::Component& component) {
    std::vector<std::string> out;
    for (const ComponentMember& m : componentMembers())
        if (appliesTo(m, component.typeName())) out.push_back(m.name);
    return out;
}

// ok says whether the question could be asked, not whether there was anything to find: a key that
// is not set and a moment with no ad showing both come back ok, with the value left as it was
// constructed.
Query::Value Query::read(engine::Engine& engine) const {
    Value v;
    switch (kind_) {
        case Kind::Prefs: {
            auto* prefs = engine.find<engine::Prefs>();
            v.ok = prefs != nullptr;
            if (!prefs) v.error = "no save record in this run";
            else if (prefs->has(member_)) v.value = prefs->get(member_);
            return v;
        }
        case Kind::Ads: {
            auto* ads = engine.find<engine::LocalAdService>();
            v.ok = ads != nullptr;
            if (!ads) v.error = "no local ad service in this run";
            else if (const auto& showing = ads->showingAd())
                v.value = {{"format", showing->rewarded() ? "rewarded" : "interstitial"}, {"placement", showing->placement}};
            return v;
        }
        case Kind::Object:
        case Kind::Component: break;
    }
    // Looked up on each read and not kept in the query, so one parsed query can be used again
    // after objects have come and gone.
    engine::SceneObject* object = findObject(engine, object_);
    if (!object) {
        v.error = "no object " + object_;
        return v;
    }
    if (kind_ == Kind::Object) {
        // parse() has already checked the member against this same table, so ok can be set without
        // testing for a match.
        for (const ObjectMember& m : kObjectMembers)
            if (member_ == m.name) v.value = m.read(*object);
        v.ok = true;
        return v;
    }
    engine::Component* component = object->getComponent(type_);
    if (!component) {
        v.error = object_ + " has no " + type_ + " component";
        return v;
    }
    v.ok = readMember(*component, member_, v.value);
    // Speaks of a parameter because parse() has already matched other names to a field or a table
    // row; what can still fail is an Animator whose controller is absent or has no such parameter.
    if (!v.ok) v.error = type_ + " on " + object_ + " has no parameter '" + member_ + "'";
    return v;
}

}  // namespace app

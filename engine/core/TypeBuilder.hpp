// How a component type describes its fields and operations; used from each type's static describe().
#pragma once

#include <cassert>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.hpp"
#include "engine/core/OpBinding.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

namespace detail {

std::string describeJson(const nlohmann::json& value);
// A number a float holds / a whole number an int holds; throw FieldError for anything else.
float numberFrom(const nlohmann::json& value, const char* what);
int intFrom(const nlohmann::json& value);
// Splits "path#Type" into its two halves; the type half is empty when absent.
std::pair<std::string, std::string> splitComponentRef(const std::string& ref);
SceneObject& objectAt(const nlohmann::json& value, RefResolver& resolver);
Component* componentOn(SceneObject& object, const std::string& typeName,
                       const std::function<bool(Component*)>& matches, const std::string& ref);
OpBinding bindingFrom(const nlohmann::json& value, RefResolver& resolver);
std::string refPath(const SceneObject* object);
std::string refPath(const Component* component);

template <class M> struct FieldTraits;

template <> struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static int from(const nlohmann::json& v, RefResolver&) { return intFrom(v); }
    static nlohmann::json to(int v) { return v; }
};
template <> struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static float from(const nlohmann::json& v, RefResolver&) { return numberFrom(v, "a number"); }
    static nlohmann::json to(float v) { return v; }
};
// Game-clock instants (m_LastTimeUsed) are doubles: a float loses milliseconds within hours of play.
template <> struct FieldTraits<double> {
    static constexpr FieldKind kind = FieldKind::Float;
    static double from(const nlohmann::json& v, RefResolver&) {
        if (!v.is_number()) throw FieldError("expected a number, got " + describeJson(v));
        return v.get<double>();
    }
    static nlohmann::json to(double v) { return v; }
};
template <> struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static bool from(const nlohmann::json& v, RefResolver&) {
        if (!v.is_boolean()) throw FieldError("expected true or false, got " + describeJson(v));
        return v.get<bool>();
    }
    static nlohmann::json to(bool v) { return v; }
};
template <> struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string from(const nlohmann::json& v, RefResolver&) {
        if (!v.is_string()) throw FieldError("expected a string, got " + describeJson(v));
        return v.get<std::string>();
    }
    static nlohmann::json to(const std::string& v) { return v; }
};
template <> struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static Vec2 from(const nlohmann::json& v, RefResolver&);
    static nlohmann::json to(const Vec2& v) { return {v.x, v.y}; }
};
template <> struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static Vec3 from(const nlohmann::json& v, RefResolver&);
    static nlohmann::json to(const Vec3& v) { return {v.x, v.y, v.z}; }
};
template <> struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    // [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static Color from(const nlohmann::json& v, RefResolver&);
    static nlohmann::json to(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};
// References are kept as Ref<T> (engine/core/Ref.hpp): an object path, or "path" / "path#Type" for a
// component or a role interface (the first component there that is, or implements, the field's type).
template <> struct FieldTraits<Ref<SceneObject>> {
    static constexpr FieldKind kind = FieldKind::Object;
    static Ref<SceneObject> from(const nlohmann::json& v, RefResolver& r) {
        if (v.is_null()) return {};
        return &objectAt(v, r);
    }
    static nlohmann::json to(const Ref<SceneObject>& v) { return v ? nlohmann::json(refPath(v.get())) : nlohmann::json(); }
};

template <class C>
struct FieldTraits<Ref<C>> {
    static_assert(std::is_base_of_v<Component, C> || std::is_polymorphic_v<C>,
                  "a reference field names a scene object, a component or a role interface");
    static constexpr FieldKind kind = FieldKind::Component;
    static Ref<C> from(const nlohmann::json& v, RefResolver& r) {
        if (v.is_null()) return {};
        SceneObject& object = objectAt(v, r);
        const std::string text = v.get<std::string>();
        Component* found = componentOn(
            object, splitComponentRef(text).second, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }, text);
        return dynamic_cast<C*>(found);
    }
    static nlohmann::json to(const Ref<C>& v) {
        const C* target = v.get();
        if (!target) return nlohmann::json();
        if constexpr (std::is_base_of_v<Component, C>) return refPath(target);
        else return refPath(dynamic_cast<const Component*>(target));
    }
};

// "path#Type.op": checked against the registry when the scene loads.
template <> struct FieldTraits<OpBinding> {
    static constexpr FieldKind kind = FieldKind::Binding;
    static OpBinding from(const nlohmann::json& v, RefResolver& r) { return bindingFrom(v, r); }
    static nlohmann::json to(const OpBinding& b) { return b.text; }
};

template <class E> struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::List;
    static constexpr FieldKind element = FieldTraits<E>::kind;
    static std::vector<E> from(const nlohmann::json& v, RefResolver& r) {
        if (!v.is_array()) throw FieldError("expected a list, got " + describeJson(v));
        std::vector<E> out;
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            try {
                out.push_back(FieldTraits<E>::from(v[i], r));
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        return out;
    }
    static nlohmann::json to(const std::vector<E>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : v) out.push_back(FieldTraits<E>::to(item));
        return out;
    }
};

// A scene's value against its field's range: itself when inside; outside, a FieldError, or with
// `clamp` the nearer end and one warning naming the object and the field.
int inRange(int value, const FieldRange& range, const Component& c, const std::string& field);
float inRange(float value, const FieldRange& range, const Component& c, const std::string& field);

template <class M> constexpr FieldKind elementKindOf() {
    if constexpr (FieldTraits<M>::kind == FieldKind::List) return FieldTraits<M>::element;
    else return FieldTraits<M>::kind;
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A designer value set from scene files; `member` may belong to a base class of T. `range` gives
    // its unit and, for an int or float, the values a scene may give (see FieldRange):
    //     t.field("capacity", &policemain::capacity, {.min = 0, .unit = "detainees"})
    template <class C, class M>
    TypeBuilder& field(std::string name, M C::*member, FieldRange range = {}) {
        static_assert(std::is_base_of_v<C, T>);
        return addField<M>(std::move(name), [member](auto& c) -> decltype(auto) { return (c.*member); }, range);
    }

    // A designer value kept in a struct member of T, for values that come in groups of the same shape
    // (the six values of each hiring slot of a panel):
    //     t.field("helper1cost", &StationPanel::helper1, &HiringSlot::cost)
    template <class C, class S, class M>
    TypeBuilder& field(std::string name, S C::*outer, M S::*inner, FieldRange range = {}) {
        static_assert(std::is_base_of_v<C, T>);
        return addField<M>(std::move(name), [outer, inner](auto& c) -> decltype(auto) { return ((c.*outer).*inner); }, range);
    }

    // A rule over T's designer values, run once a scene file has set all of them (those it leaves at
    // their defaults too): a message back fails the load, naming the file, the object and T. For what
    // one value's kind and range cannot say, such as a list that needs one entry per level.
    TypeBuilder& check(std::function<std::string(const T&)> rule) {
        info_.checks_.push_back([rule = std::move(rule)](const Component& c) { return rule(static_cast<const T&>(c)); });
        return *this;
    }

    // Run-time state that tools and the headless runner may read (money shown, detainees carried);
    // a scene file that tries to set it is refused.
    template <class C, class M>
    TypeBuilder& state(std::string name, M C::*member) {
        field(std::move(name), member);
        FieldInfo& f = info_.fields_.back();
        f.state = true;
        f.set = [name = f.name](Component&, const nlohmann::json&, RefResolver&) {
            throw FieldError("'" + name + "' is run-time state; scenes cannot set it");
        };
        return *this;
    }

    // A parameterless operation that buttons, animation events and delayed calls may name.
    template <class C>
    TypeBuilder& op(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        assert(!info_.op(name) && "an operation of that name is already described");
        info_.ops_.push_back(OpInfo{std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

private:
    template <class M, class Access>
    TypeBuilder& addField(std::string name, Access access, FieldRange range) {
        assert(!info_.field(name) && "a field or state of that name is already described");
        FieldInfo f;
        f.name = std::move(name);
        f.kind = detail::FieldTraits<M>::kind;
        f.element = detail::elementKindOf<M>();
        f.range = range;
        if constexpr (std::is_same_v<M, int> || std::is_same_v<M, float>) {
            f.set = [access, range, name = f.name](Component& c, const nlohmann::json& v, RefResolver& r) {
                M value = detail::FieldTraits<M>::from(v, r);
                if (range.bounded()) value = detail::inRange(value, range, c, name);
                access(static_cast<T&>(c)) = value;
            };
        } else {
            assert(!range.bounded() && "only int and float fields take a range");
            f.set = [access](Component& c, const nlohmann::json& v, RefResolver& r) {
                access(static_cast<T&>(c)) = detail::FieldTraits<M>::from(v, r);
            };
        }
        f.get = [access](const Component& c) { return detail::FieldTraits<M>::to(access(static_cast<const T&>(c))); };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::describe(b); };

template <class T>
const TypeInfo& TypeRegistry::add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = insert(std::move(name), std::type_index(typeid(T)));
    info.hooks_ = hookMaskOf<T>();
    info.hookPasses_ = &Component::hookPassesOf<T>();
    info.factory_ = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (Describable<T>) {
        TypeBuilder<T> builder(info);
        T::describe(builder);
    }
    return info;
}

}  // namespace engine

/*
 * Keeps the described component types, builds components from them, and converts scene JSON into
 * field values. A type enters through insert(), called by the add() template, which then fills in
 * its hooks, factory, fields and operations; later lookups by name or C++ type give the same
 * TypeInfo. When a field is set, its FieldTraits converter calls the helpers here, which throw
 * FieldError on a bad value; bounded int and float fields then go through inRange(). References
 * and bindings are resolved during that conversion, so the objects they name must already be known
 * to the resolver.
 */
#include "engine/core/TypeRegistry.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

// There is no default case, so a compiler can warn when a new FieldKind is not handled; "?" is
// left for values outside the enumeration.
const char* toString(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::Bool: return "bool";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vec2";
        case FieldKind::Vec3: return "vec3";
        case FieldKind::Color: return "color";
        case FieldKind::Object: return "object";
        case FieldKind::Component: return "component";
        case FieldKind::Binding: return "binding";
        case FieldKind::List: return "list";
    }
    return "?";
}

namespace {

// Shortest text that reads back as the same number: 0.14, 24, 1e+30.
template <class N>
std::string number(N value) {
    char text[32];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
#else
    // A standard library without floating-point to_chars (libc++ 13, the WebAssembly build's): the
    // fewest significant digits that read back as the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        // For 0.14f one digit gives 0.1, which reads back differently, and two give 0.14, which
        // ends the loop. Seventeen digits are enough for any double. The cast back to N matters: a
        // float is compared at its own precision.
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (static_cast<N>(std::strtod(text, nullptr)) == value) break;
    }
    return text;
#endif
}

}  // namespace

// Words for error messages: min 0, no upper end and unit "detainees" give "at least 0 detainees";
// a unit alone gives just the unit. The unit is dereferenced, so it must not be null.
std::string FieldRange::describe() const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::string text;
    if (min > -inf && max < inf) text = number(min) + ".." + number(max);
    else if (min > -inf) text = "at least " + number(min);
    else if (max < inf) text = "at most " + number(max);
    if (*unit) text += (text.empty() ? "" : " ") + std::string(unit);
    return text;
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

// Null when nothing matches. Bindings and the scheduler's pending calls keep the returned pointer,
// so a type's operations must not move once it is in use.
const OpInfo* TypeInfo::op(std::string_view name) const {
    for (const auto& o : ops_)
        if (o.name == name) return &o;
    return nullptr;
}

std::unique_ptr<Component> TypeInfo::create() const {
    std::unique_ptr<Component> c = factory_();
    // Set after the constructor has run, so a component's constructor cannot rely on its type or
    // hooks. The component points back here, so the TypeInfo must outlive it.
    c->type_ = this;
    c->hooks_ = hooks_;
    c->hookPasses_ = hookPasses_;
    return c;
}

TypeInfo& TypeRegistry::insert(std::string name, std::type_index type) {
    assert(!byName_.contains(name) && "component type registered twice");
    assert(!byType_.contains(type) && "component type registered twice");
    // Each TypeInfo has its own allocation, so its address holds while types_ grows; both maps and
    // every created component keep raw pointers to it.
    types_.push_back(std::unique_ptr<TypeInfo>(new TypeInfo(std::move(name), type)));
    TypeInfo& info = *types_.back();
    // The name parameter has been moved from by now, so the key is read from the stored copy.
    byName_[info.name_] = &info;
    byType_.emplace(type, &info);
    return info;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    // The result follows registration order.
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

std::unique_ptr<Component> TypeRegistry::create(const TypeInfo& type) const { return type.create(); }

namespace detail {

namespace {

template <class N>
N checked(N value, const FieldRange& range, const Component& c, const std::string& field) {
    // A double holds every int and float exactly, so one comparison serves both. NaN fails it and
    // is treated as out of range.
    const double v = static_cast<double>(value);
    if (v >= range.min && v <= range.max) return value;
    if (!range.clamp) throw FieldError(number(value) + " is out of range: " + range.describe());
    // With a range of 0 to 5, 7 becomes 5 and -2 becomes 0; NaN takes the lower end.
    const N kept = static_cast<N>(v < range.min || std::isnan(v) ? range.min : range.max);
    // The message needs the component's object and type name, so the component must be attached to
    // its object before its fields are set.
    log::warning(c.object().path() + ": " + std::string(c.typeName()) + "." + field + " " + number(value) +
                 " is out of range (" + range.describe() + "); " + number(kept) + " is used");
    return kept;
}

}  // namespace

int inRange(int value, const FieldRange& range, const Component& c, const std::string& field) {
    return checked(value, range, c, field);
}

float inRange(float value, const FieldRange& range, const Component& c, const std::string& field) {
    return checked(value, range, c, field);
}

std::string describeJson(const nlohmann::json& value) {
    std::string text = preview(value);
    const char* kind = value.is_string() ? "string " : value.is_number() ? "number " : value.is_boolean() ? "" :
                       value.is_array() ? "list " : value.is_object() ? "object " : "";
    return kind + text;
}

float numberFrom(const nlohmann::json& value, const char* what) {
    std::optional<float> n = floatOf(value);
    // An empty result covers both a value that is no number and a number a float cannot hold; the
    // test below tells them apart.
    if (!n) {
        if (value.is_number()) throw FieldError("number " + describeJson(value) + " is out of range");
        throw FieldError(std::string("expected ") + what + ", got " + describeJson(value));
    }
    return *n;
}

int intFrom(const nlohmann::json& value) {
    // A number written as 3.0 is stored as floating point and refused here, while 3000000000
    // passes and fails the 32-bit check next.
    if (!value.is_number_integer()) throw FieldError("expected an integer, got " + describeJson(value));
    std::optional<std::int32_t> n = int32Of(value);
    if (!n) throw FieldError("integer " + preview(value) + " is out of range");
    return *n;
}

std::pair<std::string, std::string> splitComponentRef(const std::string& ref) {
    std::size_t hash = ref.find('#');
    if (hash == std::string::npos) return {ref, {}};
    return {ref.substr(0, hash), ref.substr(hash + 1)};
}

// Any "#Type" half is dropped, so an object field given "desk#Table" refers to the object desk.
SceneObject& objectAt(const nlohmann::json& value, RefResolver& resolver) {
    if (!value.is_string()) throw FieldError("expected a reference (an object path), got " + describeJson(value));
    std::string path = splitComponentRef(value.get<std::string>()).first;
    SceneObject* object = resolver.resolveObject(path);
    if (!object) throw FieldError("no object at '" + clipped(path) + "'");
    return *object;
}

Component* componentOn(SceneObject& object, const std::string& typeName,
                       const std::function<bool(Component*)>& matches, const std::string& ref) {
    for (const auto& c : object.components()) {
        // The name must equal the component's own type name; naming a base class or role interface
        // finds nothing, even if the component implements it.
        if (!typeName.empty() && c->typeName() != typeName) continue;
        if (matches(c.get())) return c.get();
    }
    if (typeName.empty()) throw FieldError("'" + clipped(ref) + "' has no component of the field's type");
    throw FieldError("'" + clipped(ref) + "' has no " + clipped(typeName) + " component, or it is not of the field's type");
}

OpBinding bindingFrom(const nlohmann::json& v, RefResolver& resolver) {
    if (!v.is_string()) throw FieldError("expected a call \"path#Type.op\", got " + describeJson(v));
    std::string text = v.get<std::string>();
    // The first '#' and the last '.' are used so that paths may contain dots: "yard.2#Desk.open"
    // splits into "yard.2", "Desk" and "open". In "yard.2#Desk" the only dot comes before the '#',
    // so it is refused.
    std::size_t hash = text.find('#');
    std::size_t dot = text.rfind('.');
    if (hash == std::string::npos || dot == std::string::npos || dot < hash)
        throw FieldError("expected a call \"path#Type.op\", got '" + clipped(text) + "'");
    std::string path = text.substr(0, hash);
    std::string typeName = text.substr(hash + 1, dot - hash - 1);
    std::string opName = text.substr(dot + 1);
    SceneObject* object = resolver.resolveObject(path);
    if (!object) throw FieldError("'" + clipped(text) + "': no object at '" + clipped(path) + "'");
    Component* target = object->getComponent(typeName);
    if (!target) throw FieldError("'" + clipped(text) + "': " + clipped(path) + " has no " + clipped(typeName) + " component");
    // A component without type info is reported as lacking the operation.
    const OpInfo* op = target->typeInfo() ? target->typeInfo()->op(opName) : nullptr;
    if (!op) throw FieldError("'" + clipped(text) + "': " + clipped(typeName) + " has no operation '" + clipped(opName) + "'");
    // The original text is kept because writing the field back returns it unchanged.
    return OpBinding{target, op, text};
}

std::string refPath(const SceneObject* object) { return object ? object->path() : std::string(); }

// Gives the "path#Type" form that component fields read. Null can arrive from a role interface
// whose object is not a Component, and gives an empty string.
std::string refPath(const Component* component) {
    return component ? component->object().path() + "#" + std::string(component->typeName()) : std::string();
}

namespace {

// Reads the two hex digits at `at`; the caller has checked the length. "80" gives 128 / 255, about
// 0.502.
float channel(const std::string& hex, std::size_t at, const std::string& text) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    // The end pointer is checked too, because "1g" parses as 1 without an error.
    if (ec != std::errc() || ptr != hex.data() + at + 2) throw FieldError("bad colour '" + clipped(text) + "'");
    return static_cast<float>(value) / 255.0f;
}

std::vector<float> numbers(const nlohmann::json& v, std::size_t min, std::size_t max, const char* what) {
    // The size check lets callers index up to `min` items without checking again.
    if (!v.is_array() || v.size() < min || v.size() > max)
        throw FieldError(std::string("expected ") + what + ", got " + describeJson(v));
    std::vector<float> out;
    for (const auto& n : v) out.push_back(numberFrom(n, what));
    return out;
}

}  // namespace

Vec2 FieldTraits<Vec2>::from(const nlohmann::json& v, RefResolver&) {
    auto n = numbers(v, 2, 2, "[x, y]");
    return {n[0], n[1]};
}

Vec3 FieldTraits<Vec3>::from(const nlohmann::json& v, RefResolver&) {
    auto n = numbers(v, 3, 3, "[x, y, z]");
    return {n[0], n[1], n[2]};
}

Color FieldTraits<Color>::from(const nlohmann::json& v, RefResolver&) {
    if (v.is_string()) {
        std::string text = v.get<std::string>();
        // The length is tested first, so an empty string is refused before text[0] is read.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got '" + clipped(text) + "'");
        Color c{channel(text, 1, text), channel(text, 3, text), channel(text, 5, text), 1.0f};
        if (text.size() == 9) c.a = channel(text, 7, text);
        return c;
    }
    auto n = numbers(v, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
    // The list may hold three or four numbers; with three, the colour is opaque.
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

}  // namespace detail

}  // namespace engine

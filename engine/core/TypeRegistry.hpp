// The registry of component types: name, factory, the designer fields scenes may set and the
// parameterless operations buttons, animation events and delayed calls may name.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Component;
class SceneObject;
struct HookPasses;

// A value that does not fit its field; the scene loader adds file, object path and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns reference strings ("/City/Prison1/Cell3", "Cell3" relative to the scene root) into objects.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Returns null when nothing has that path; the field setter reports it.
    virtual SceneObject* resolveObject(const std::string& path) = 0;
};

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Color, Object, Component, Binding, List };

const char* toString(FieldKind kind);

// What a designer value may be: its unit (for people and tools) and, for numbers, the range a scene
// may give. A value out of range fails the load ("-1 is out of range: at least 0 detainees"), or with
// `clamp` is taken to the nearer end with one warning that names the object.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    const char* unit = "";  // "seconds", "detainees", "degrees per second"...
    bool clamp = false;

    bool bounded() const {
        return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity();
    }
    // "0..24 cells", "at least 0 seconds", "at most 1".
    std::string describe() const;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind element = FieldKind::Int;  // for lists
    bool state = false;                  // run-time state: readable by tools, not settable from scenes
    FieldRange range;                    // unit and, for numbers, the values scenes may give
    std::function<void(Component&, const nlohmann::json&, RefResolver&)> set;
    std::function<nlohmann::json(const Component&)> get;
};

struct OpInfo {
    std::string name;
    std::function<void(Component&)> call;
};

class TypeInfo {
public:
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    std::uint8_t hooks() const { return hooks_; }
    const HookPasses& hookPasses() const { return *hookPasses_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OpInfo>& ops() const { return ops_; }
    // The rules over a whole component's values (TypeBuilder::check): each gives a message when broken.
    const std::vector<std::function<std::string(const Component&)>>& checks() const { return checks_; }
    const FieldInfo* field(std::string_view name) const;
    const OpInfo* op(std::string_view name) const;
    // A new, unattached instance with its constructor defaults.
    std::unique_ptr<Component> create() const;

private:
    template <class T> friend class TypeBuilder;
    friend class TypeRegistry;
    TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    std::string name_;
    std::type_index type_;
    std::uint8_t hooks_ = 0;
    const HookPasses* hookPasses_ = nullptr;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<OpInfo> ops_;
    std::vector<std::function<std::string(const Component&)>> checks_;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers T under `name` and runs T::describe(TypeBuilder<T>&) when T has one.
    // Registering a name or type twice is a programming error (asserts).
    template <class T> const TypeInfo& add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T> const TypeInfo* find() const { return find(std::type_index(typeid(T))); }
    std::vector<const TypeInfo*> all() const;

    // Creates a component of a registered type, typed and with its hooks known.
    std::unique_ptr<Component> create(const TypeInfo& type) const;

private:
    TypeInfo& insert(std::string name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine

#include "engine/core/TypeBuilder.hpp"

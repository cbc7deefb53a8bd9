// Builds objects from scene-file descriptions in two passes: every object and component first, then
// every field value, so that references may point at anything the same build creates, before or after.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Component;
class PrefabLibrary;
class Scene;
class SceneObject;
struct FieldInfo;
class TypeInfo;

// Where a description was written: the file messages name, and what "/" means in its references.
struct Origin {
    std::string file;
    SceneObject* root = nullptr;         // the prefab instance's root; null: the scene's roots
    const Origin* includedBy = nullptr;  // for a prefab: the file that instantiated it

    // "criminal.json (from gun.json, from city.json)".
    std::string describe() const;
};

class SceneBuilder {
public:
    enum class Mode {
        Loading,  // the scene is still building: lifecycle calls wait for Scene::wake()
        Playing,  // the scene is in play: new roots stay inactive until finish() activates them
    };

    SceneBuilder(Scene& scene, PrefabLibrary* prefabs, Mode mode);
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // An origin for descriptions written at scene level in `file` (included by `includedBy`, if any);
    // it lives as long as the builder.
    const Origin& fileOrigin(std::string file, const Origin* includedBy = nullptr);

    // Pass 1: creates the object `desc` describes (a plain object or a prefab instance) as the last
    // child of `parent`, with its subtree and components; values are only checked against the types'
    // field lists. Throws SceneError naming the file, the object path and the component or field.
    SceneObject& add(const nlohmann::json& desc, SceneObject* parent, const Origin& origin);

    // Pass 2: sets every field value, resolving references; in Playing mode then activates the new
    // roots (awake and onEnable now, start next frame). Throws SceneError as add().
    void finish();

    // After an error: destroys every object this builder created. Nothing of them has woken, so no
    // callback runs.
    void discard();

private:
    struct Assignment {
        Component* component;
        const FieldInfo* field;
        const nlohmann::json* value;
        const Origin* origin;
    };
    // An object about to be created is the root of these prefab origins, and takes this name.
    struct RootClaim {
        std::vector<Origin*> origins;
        const std::string* name = nullptr;
    };
    struct Held {
        SceneObject* object;
        bool active;
    };
    // A component whose type has rules over its values (TypeBuilder::check), and where it was written.
    struct Checked {
        Component* component;
        const Origin* origin;
    };

    SceneObject& addObject(const nlohmann::json& desc, SceneObject* parent, const Origin& origin, RootClaim* claim);
    SceneObject& addInstance(const nlohmann::json& desc, SceneObject* parent, const Origin& origin, RootClaim* claim);
    SceneObject& create(const std::string& name, SceneObject* parent, const Origin& origin);
    void applyOverride(SceneObject& target, const nlohmann::json& desc, const Origin& origin, std::size_t window,
                       bool isRoot);
    void applyCommon(SceneObject& o, const nlohmann::json& desc, const Origin& origin);
    void addComponent(SceneObject& o, const nlohmann::json& desc, const Origin& origin);
    void mergeComponent(SceneObject& o, const nlohmann::json& desc, const Origin& origin, std::size_t window);
    void applyFields(SceneObject& o, Component& c, const TypeInfo& type, const std::string& typeName,
                     const nlohmann::json& desc, const Origin& origin, std::size_t window);
    void addChildren(SceneObject& o, const nlohmann::json& list, const Origin& origin);
    // Records a field value; an earlier value for the same field from `window` on is replaced.
    void assign(Component& c, const FieldInfo& field, const nlohmann::json& value, const Origin& origin,
                std::size_t window);
    const nlohmann::json& relativeBinding(const Component& c, const FieldInfo& field, const nlohmann::json& value,
                                          const Origin& origin);
    int layerOf(const nlohmann::json& value, const Origin& origin, const SceneObject& o);
    void setActive(SceneObject& o, bool active);

    Scene& scene_;
    PrefabLibrary* prefabs_;
    Mode mode_;
    bool topNext_ = false;
    std::vector<Held> held_;
    std::vector<SceneObject*> created_;
    std::vector<Assignment> assignments_;
    std::vector<Checked> checked_;
    std::deque<Origin> origins_;
    std::deque<nlohmann::json> rewritten_;
    std::vector<std::string> expanding_;  // prefabs being expanded, outermost first, to catch cycles
    std::optional<std::unordered_map<std::string, int>> layers_;
};

}  // namespace engine

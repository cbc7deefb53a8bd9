// Turns the reference paths of scene and prefab files into objects: "/A/B" from the scene's roots (or,
// inside a prefab file, from the prefab's root), "./B" and "../C" from the object holding the component.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/TypeRegistry.hpp"

namespace engine {

class Scene;
class SceneObject;

class ReferenceResolver : public RefResolver {
public:
    explicit ReferenceResolver(const Scene& scene) : scene_(scene) {}

    // `holder` anchors "./" and "../"; `root` is the object "/" stands for, null for the scene's roots.
    void setContext(const SceneObject* holder, const SceneObject* root) {
        holder_ = holder;
        root_ = root;
    }

    // Never returns null: throws FieldError saying what is wrong with the path (its form, the step that
    // finds nothing, or the step that matches several siblings).
    SceneObject* resolveObject(const std::string& path) override;

    struct Result {
        SceneObject* object = nullptr;
        std::string error;  // empty on success
        // Set when a step matches several siblings; parent null means the scene's roots.
        bool ambiguous = false;
        const SceneObject* ambiguousParent = nullptr;
        std::string ambiguousName;
    };
    Result lookup(std::string_view path) const;

    // Objects were renamed, re-parented or created since the last lookup.
    void hierarchyChanged() { index_.clear(); }

private:
    struct Entry {
        SceneObject* first = nullptr;
        int count = 0;
    };
    using NameIndex = std::unordered_map<std::string_view, Entry>;
    Entry childNamed(const SceneObject* parent, std::string_view name) const;

    const Scene& scene_;
    const SceneObject* holder_ = nullptr;
    const SceneObject* root_ = nullptr;
    // Parents with many children get a name index on first use; the key null stands for the roots.
    mutable std::unordered_map<const SceneObject*, NameIndex> index_;
};

}  // namespace engine

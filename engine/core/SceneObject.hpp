// An object in a scene: name, tag, layer, activation, its place in the hierarchy, its transform and
// its components. The scene owns it for the scene's whole life.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {

class Scene;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Tags compare exactly; "Untagged" is the default.
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // The engine's change clock (Engine::tickChangeClock) when this object's transform, parent or layer
    // last changed. A system that mirrors objects compares it, up the parents, with the clock value it
    // last took, instead of re-reading every object each step.
    std::uint64_t changeStamp() const { return changeStamp_; }

    // Activation. Deactivating runs onDisable and stops the routines of every component below that
    // goes inactive; activating runs awake (first time), onEnable and queues start. Takes effect at once.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }
    // Alive until the object is destroyed; what a Ref to it checks.
    HandleId handleId() const { return handle_.id(); }

    Scene& scene() const { return *scene_; }
    SceneObject* parent() const { return parent_; }
    SceneObject* root();
    std::size_t childCount() const { return children_.size(); }
    // Null when out of range.
    SceneObject* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    SceneObject* lastChild() const { return children_.empty() ? nullptr : children_.back(); }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Position among the parent's children (or among the scene's roots).
    std::size_t siblingIndex() const;
    bool isChildOf(const SceneObject& ancestor) const;

    // Appends this object as the parent's last child (null: a scene root). With worldPoseStays the
    // world position, rotation and scale are kept; otherwise the local values are kept.
    void setParent(SceneObject* parent, bool worldPoseStays = true);
    void detach() { setParent(nullptr, true); }
    // The descendant at a relative path "a/b/c" (active or not), or null.
    SceneObject* find(std::string_view path) const;
    // "/Root/Child/Grandchild", for messages and references.
    std::string path() const;

    // Transform: Y up, +Z forward, Euler angles in degrees applied z, x, y.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        changed();
    }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = q;
        changed();
    }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        changed();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::euler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    // Turns +Z towards the point; a point at the object's own position leaves the rotation as it is.
    void lookAt(const Vec3& point, const Vec3& worldUp = Vec3::up());
    void lookAt(const SceneObject& target, const Vec3& worldUp = Vec3::up()) { lookAt(target.position(), worldUp); }
    // Rotates by `degrees` about `axis` given in local space (selfSpace) or world space.
    void rotate(const Vec3& axis, float degrees, bool selfSpace = true);
    void translate(const Vec3& delta) { setPosition(position() + delta); }

    // Components.
    template <class T, class... Args> T& addComponent(Args&&... args);
    // Attaches a component made by the type registry (scene loading); runs its lifecycle as addComponent.
    Component& attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* getComponent() const;
    template <class T> bool hasComponent() const { return getComponent<T>() != nullptr; }
    // Self first, then children depth-first in child order; inactive objects are skipped unless asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each parent up to the root.
    template <class T> T* getComponentInParent() const;
    Component* getComponent(std::string_view typeName) const;
    // The HookBits of every component ever attached (destroyed ones included, so it only grows).
    std::uint8_t componentHooks() const { return componentHooks_; }

private:
    friend class Scene;
    SceneObject(Scene& scene, std::string name);

    void attachChild(SceneObject& child);
    void detachFromParent();
    void refreshActive(bool parentActive);
    void activate();
    void deactivate();
    void onAttach(Component& component);
    void changed() { changeStamp_ = *changeClock_; }
    template <class T, class F> bool visitDepthFirst(bool includeInactive, F&& f) const;

    Scene* scene_;
    Handle handle_;
    const std::uint64_t* changeClock_;
    std::uint64_t changeStamp_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint8_t componentHooks_ = 0;
    Vec3 localPosition_;
    Quat localRotation_ = Quat::identity();
    Vec3 localScale_ = Vec3::one();
};

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    ref.hooks_ = hookMaskOf<T>();
    ref.hookPasses_ = &Component::hookPassesOf<T>();
    attach(std::move(owned));
    return ref;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
}

template <class T, class F>
bool SceneObject::visitDepthFirst(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get()))
            if (f(typed)) return true;
    for (SceneObject* child : children_)
        if (child->visitDepthFirst<T>(includeInactive, f)) return true;
    return false;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    visitDepthFirst<T>(includeInactive, [&](T* c) {
        found = c;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    visitDepthFirst<T>(includeInactive, [&](T* c) {
        found.push_back(c);
        return false;
    });
    return found;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine

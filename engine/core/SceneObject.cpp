/*
 * Keeps a tree of objects whose transforms are stored relative to the parent and whose activation
 * follows the parents. World values are worked out on demand by walking up the tree, and world
 * setters convert back to local values and stamp the object with the change clock. Activation
 * changes flow down through refreshActive, which runs component hooks unless the scene is still
 * building. Components enter through attach, which fills in their links before a hook can run.
 * Hooks may change the tree or add components, so the code around them re-checks state after each
 * call.
 */
#include "engine/core/SceneObject.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace {

// Divides axis by axis and yields 0 where the divisor is 0, which keeps infinities out of local
// values: (6, 4, 5) by (2, 0, 5) gives (3, 0, 1).
Vec3 divideSafely(const Vec3& v, const Vec3& by) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, by.x), div(v.y, by.y), div(v.z, by.z)};
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene),
      changeClock_(&scene.engine().changeClock()),
      changeStamp_(*changeClock_),
      name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

HandleId handleIdOf(const SceneObject& object) { return object.handleId(); }

void SceneObject::setLayer(int layer) {
    // Out-of-range values are not clamped to the nearest end: 40 becomes 0, not 31.
    if (layer < 0 || layer > 31) {
        log::warning(path() + ": layer " + std::to_string(layer) + " is outside 0..31; using 0");
        layer = 0;
    }
    layer_ = layer;
    changed();
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::size_t SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<std::size_t>(it - list.begin());
}

// Strict test: an object is not a child of itself, so setParent checks that case separately.
bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::setActive(bool active) {
    // Compares the object's own flag, not the hierarchy's. Under an inactive parent the flag still
    // changes, but no hook runs until the parent becomes active.
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        for (auto& c : components_) c->refreshLive();
        if (!scene_->building_) {
            if (now) activate();
            else deactivate();
        }
    }
    // Callbacks above may have changed this object's state again; children follow what it is now.
    std::vector<SceneObject*> children = children_;
    // Callbacks can reparent children during this loop. Iterating the copy stays valid, and the
    // parent_ test skips a child that has moved elsewhere.
    for (SceneObject* child : children)
        if (child->parent_ == this) child->refreshActive(activeInHierarchy_);
}

void SceneObject::activate() {
    // The count is fixed up front because components added by a hook get their own awake and
    // onEnable from onAttach. Indexing is needed since such an addition can reallocate
    // components_.
    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && activeInHierarchy_ && !destroyed_; ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            // Set before the call, so awake runs only once even if it throws or toggles the
            // object.
            c.awoken_ = true;
            callSafely(c, "awake", [](Component& x) { x.awake(); });
        }
        // Read after awake, which may have disabled the component or deactivated the object.
        if (c.enabled_ && activeInHierarchy_) {
            callSafely(c, "onEnable", [](Component& x) { x.onEnable(); });
            scene_->queueStart(c);
        }
    }
}

void SceneObject::deactivate() {
    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (c.awoken_ && c.enabled_) callSafely(c, "onDisable", [](Component& x) { x.onDisable(); });
        // Reached for disabled components as well: they get no onDisable, but their routines still
        // stop.
        scene_->engine().scheduler().stopAll(c);
    }
}

void SceneObject::attachChild(SceneObject& child) {
    child.parent_ = this;
    children_.push_back(&child);
}

// Leaves the object in no list at all; setParent must then add it to the new parent or to the
// roots.
void SceneObject::detachFromParent() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(list, this);
    parent_ = nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool worldPoseStays) {
    if (destroyed_) return;
    if (parent == this || (parent && parent->isChildOf(*this))) {
        log::error("setParent: " + parent->path() + " is " + path() + " or below it");
        return;
    }
    if (parent && &parent->scene() != scene_) {
        log::error("setParent: " + parent->path() + " belongs to another scene than " + path());
        return;
    }
    // The world pose has to be read before detaching, while the old parent still contributes to
    // it.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 lossy = lossyScale();

    detachFromParent();
    if (parent) parent->attachChild(*this);
    else scene_->roots_.push_back(this);
    changed();

    if (worldPoseStays) {
        setPosition(pos);
        setRotation(rot);
        // The new parent's scale is divided out: a world scale of 2 under a parent scaled by 4
        // becomes a local scale of 0.5.
        localScale_ = parent ? divideSafely(lossy, parent->lossyScale()) : lossy;
    }
    // Comes last so that hooks triggered by the move see the final parent and pose.
    refreshActive(parent ? parent->activeInHierarchy_ : true);
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same object as "a/b", and an empty path
        // returns the object itself. Among siblings with equal names the first one wins.
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (SceneObject* child : at->children_)
            if (child->name_ == part) {
                next = child;
                break;
            }
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
    std::string out = parent_ ? parent_->path() : std::string();
    out += '/';
    out += name_;
    return out;
}

Vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void SceneObject::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    changed();
}

Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void SceneObject::setRotation(const Quat& q) {
    localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
    changed();
}

Vec3 SceneObject::lossyScale() const { return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_; }

// Scale, then rotation, then translation. With a parent at x = 1, scale 2 and no rotation, local x
// = 3 lands at 1 + 2 * 3 = 7; inverseTransformPoint undoes the steps in reverse: (7 - 1) / 2 = 3.
Vec3 SceneObject::transformPoint(const Vec3& local) const { return position() + rotation() * scale(lossyScale(), local); }

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
    return divideSafely(rotation().inverse() * (world - position()), lossyScale());
}

void SceneObject::lookAt(const Vec3& point, const Vec3& worldUp) {
    Vec3 dir = point - position();
    // The limit is on the squared length, so it means a distance of 1e-6.
    if (dir.sqrLength() < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp, rotation()));
}

void SceneObject::rotate(const Vec3& axis, float degrees, bool selfSpace) {
    Quat turn = Quat::angleAxis(degrees, axis);
    // Multiplying the turn on the right applies it about the object's own axes; on the left it is
    // about world axes, and setRotation then converts the result to local.
    if (selfSpace) {
        localRotation_ = (localRotation_ * turn).normalized();
        changed();
    } else {
        setRotation(turn * rotation());
    }
}

Component& SceneObject::attach(std::unique_ptr<Component> owned) {
    Component& c = *owned;
    c.object_ = this;
    c.time_ = &scene_->engine().time();
    if (!c.type_) c.type_ = scene_->engine().types().find(std::type_index(typeid(c)));
    // addComponent has already set the hook mask, so the registry's value is used only when the
    // mask is still 0.
    if (c.type_ && c.hooks_ == 0) c.hooks_ = c.type_->hooks();
    // type_ is the component's own type (found by typeid, or the factory that made it).
    if (!c.hookPasses_) c.hookPasses_ = c.type_ ? &c.type_->hookPasses() : &Component::hookPassesOf<Component>();
    componentHooks_ |= c.hooks_;
    // The component joins the list before its hooks run, so awake can already find it. The
    // reference c stays valid because only the owning pointer moves.
    components_.push_back(std::move(owned));
    onAttach(c);
    return c;
}

void SceneObject::onAttach(Component& c) {
    scene_->registerHooks(c);
    // Hooks are held back here, but registration above has already happened. awoken_ stays false,
    // so activate can still run awake later.
    if (scene_->building_ || destroyed_ || !activeInHierarchy_) return;
    c.awoken_ = true;
    callSafely(c, "awake", [](Component& x) { x.awake(); });
    if (c.enabled_ && activeInHierarchy_ && !c.destroyed_) {
        callSafely(c, "onEnable", [](Component& x) { x.onEnable(); });
        scene_->queueStart(c);
    }
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

}  // namespace engine

#include "engine/core/Scene.hpp"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

void logFailure(Component& component, const char* hookName, const std::exception& e) {
    log::error(std::string(hookName) + " of " + std::string(component.typeName()) + " on " +
               component.object().path() + " failed: " + e.what());
}

}  // namespace

void callSafely(Component& component, const char* hookName, void (*call)(Component&)) {
    try {
        call(component);
    } catch (const std::exception& e) {
        logFailure(component, hookName, e);
    }
}

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    if (parent && &parent->scene() != this) {
        log::error("createObject: parent " + parent->path() + " belongs to another scene; creating a root");
        parent = nullptr;
    }
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject& o = *objects_.back();
    if (parent) {
        parent->attachChild(o);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&o);
    }
    return o;
}

void Scene::destroy(SceneObject& object) {
    if (object.destroyed_ || &object.scene() != this) return;
    if (object.activeInHierarchy_ && !building_) object.setActive(false);
    // Collect the subtree first: onDestroy may change the hierarchy.
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* child : subtree[i]->children_) subtree.push_back(child);
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            engine_->scheduler().stopAll(*c);
            if (c->awoken_) callSafely(*c, "onDestroy", [](Component& x) { x.onDestroy(); });
            c->destroyed_ = true;
            c->live_ = false;
            c->handle_.release();
        }
        o->destroyed_ = true;
        o->handle_.release();
        o->activeSelf_ = false;
        o->activeInHierarchy_ = false;
    }
    // Tearing a whole scene down leaves the root list to destroyAll, which clears it once: erasing root
    // by root would cost the square of the number of roots.
    if (tearingDown_ && !object.parent_) object.parent_ = nullptr;
    else object.detachFromParent();
    needsCompact_ = true;
}

SceneObject* Scene::findByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        return r->find(path.substr(slash + 1));
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

void Scene::wake() {
    building_ = false;
    // Scene order: depth-first over the roots, so parents wake before children.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (SceneObject* o : order) {
        if (o->activeInHierarchy_ && !o->destroyed_) o->activate();
    }
}

void Scene::registerHooks(Component& c) {
    // A hook pass walks its list in place: what joins meanwhile waits until the pass is over.
    if (passes_ > 0) {
        joining_.push_back(&c);
        return;
    }
    if (c.hooks_ & kHookUpdate) update_.push_back(&c);
    if (c.hooks_ & kHookFixedUpdate) fixedUpdate_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate) lateUpdate_.push_back(&c);
}

void Scene::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void Scene::runStarts() {
    // Starts may activate more objects; those start in this same pass, in activation order. A component
    // that went inactive meanwhile is dropped here and queued again when it is next enabled. Batches are
    // taken out of the queue first, so a start that moves objects to another scene (keepOnLoad) cannot
    // disturb the walk.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->refreshLive();
            callSafely(*c, "start", [](Component& x) { x.start(); });
        }
    }
}

void Scene::runHook(std::vector<Component*>& list, HookPass HookPasses::*hook, const char* hookName) {
    // Components added during the pass run from the next frame on, and nothing leaves the list before
    // its end (registerHooks and transferRoot wait for the pass), so the pass walks the list in place.
    // Each stretch of components of one type runs in its type's own loop, with direct calls (see
    // Component::hookPassesOf). The try here, and the one in each stretch's loop that hands back where
    // it stopped, cost nothing until a hook throws: then the failure is logged and the pass goes on
    // with the next component.
    struct Pass {
        int& depth;
        explicit Pass(int& d) : depth(d) { ++depth; }
        ~Pass() { --depth; }  // also when a hook throws something that is not an exception
    };
    {
        Pass pass(passes_);
        Component* const* at = list.data();
        Component* const* const end = at + list.size();
        while (at != end) {
            try {
                while (at != end) ((*at)->hookPasses_->*hook)(at, end);
            } catch (const std::exception& e) {
                logFailure(**at, hookName, e);
                ++at;
            }
        }
    }
    if (passes_ == 0) {
        if (!joining_.empty()) {
            std::vector<Component*> joining;
            joining.swap(joining_);
            for (Component* c : joining) registerHooks(*c);
        }
        if (needsCompact_) compact();
    }
}

void Scene::runFixedUpdate() { runHook(fixedUpdate_, &HookPasses::fixedUpdate, "fixedUpdate"); }
void Scene::runUpdate() { runHook(update_, &HookPasses::update, "update"); }
void Scene::runLateUpdate() { runHook(lateUpdate_, &HookPasses::lateUpdate, "lateUpdate"); }

void Scene::compact() {
    // Also what moved to another scene during a hook pass.
    auto gone = [this](Component* c) { return c->destroyed_ || c->object_->scene_ != this; };
    std::erase_if(update_, gone);
    std::erase_if(fixedUpdate_, gone);
    std::erase_if(lateUpdate_, gone);
    std::erase_if(pendingStart_, gone);
    needsCompact_ = false;
}

void Scene::transferRoot(SceneObject& root, Scene& to) {
    if (root.parent_ || &root.scene() != this || &to == this) return;
    std::vector<SceneObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* child : subtree[i]->children_) subtree.push_back(child);
    std::erase(roots_, &root);
    to.roots_.push_back(&root);
    if (passes_ > 0) needsCompact_ = true;
    for (SceneObject* o : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
        to.objects_.push_back(std::move(*it));
        objects_.erase(it);
        o->scene_ = &to;
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            // During a hook pass here, the lists keep the component until the pass is over (compact).
            if (passes_ == 0) {
                std::erase(update_, c.get());
                std::erase(fixedUpdate_, c.get());
                std::erase(lateUpdate_, c.get());
            }
            to.registerHooks(*c);
            if (std::erase(pendingStart_, c.get()) > 0) to.pendingStart_.push_back(c.get());
        }
    }
}

void Scene::destroyAll() {
    std::vector<SceneObject*> roots = roots_;
    tearingDown_ = true;
    for (SceneObject* r : roots) destroy(*r);
    tearingDown_ = false;
    std::erase_if(roots_, [](SceneObject* r) { return r->destroyed_; });
}

}  // namespace engine

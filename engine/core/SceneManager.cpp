/*
 * Swaps the scene in play for another and holds a second scene for objects that outlive the swap.
 * A load runs at once, waits for endOfFrame as a stored index, or is built and activated there as
 * a background load. All of them end in replaceWith, which tears the old scene down before the new
 * one becomes active and wakes. endOfFrame counts on inFrame() being false by then, since load
 * would otherwise only store the index again.
 */
#include "engine/core/SceneManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>(engine, "empty", -1)),
      persistent_(std::make_unique<Scene>(engine, "persistent", -1)) {}

SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::unloadAll() {
    if (unloaded_) return;
    unloaded_ = true;
    for (Scene* s : {active_.get(), persistent_.get()}) {
        s->destroyAll();
        engine_.sceneUnloading(*s);
    }
}

void SceneManager::load(int buildIndex) {
    if (engine_.inFrame()) {
        // A later request in the same frame overwrites this one: load(2) then load(3) loads only
        // 3.
        deferred_ = buildIndex;
        return;
    }
    if (!builder_) throw SceneError("no scene builder is set up; cannot load scene " + std::to_string(buildIndex));
    replaceWith(builder_(engine_, buildIndex));
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadAsync(int buildIndex) {
    if (async_) async_->discarded_ = true;
    async_ = std::make_shared<AsyncSceneLoad>();
    async_->index_ = buildIndex;
    return async_;
}

void SceneManager::setActive(std::unique_ptr<Scene> scene) { replaceWith(std::move(scene)); }

void SceneManager::replaceWith(std::unique_ptr<Scene> scene) {
    // Drops a pending background load. endOfFrame clears async_ before it activates one, so that
    // load is not marked discarded here.
    if (async_) {
        async_->discarded_ = true;
        async_.reset();
    }
    std::unique_ptr<Scene> old = std::move(active_);
    old->destroyAll();
    engine_.sceneUnloading(*old);
    old.reset();
    active_ = std::move(scene);
    // active_ is set first, so awake and onEnable hooks already see the new scene as active.
    if (active_->building()) active_->wake();
}

void SceneManager::keepOnLoad(SceneObject& object) {
    SceneObject* root = object.root();
    if (&root->scene() == persistent_.get()) return;
    if (root != &object) log::warning("keepOnLoad: " + object.path() + " is not a root; keeping its root");
    root->scene().transferRoot(*root, *persistent_);
}

void SceneManager::endOfFrame() {
    if (async_ && !async_->done_) {
        AsyncSceneLoad& load = *async_;
        if (!load.ready_) {
            try {
                if (!builder_) throw SceneError("no scene builder is set up");
                load.ready_ = builder_(engine_, load.index_);
                load.progress_ = 0.9f;
            } catch (const SceneError& e) {
                log::error(std::string("background load of scene ") + std::to_string(load.index_) + " failed: " + e.what());
                // Set before the reset below, because load refers into the object async_ holds.
                // Callers polling isDone() stop waiting after a failure too.
                load.done_ = true;
                async_.reset();
            }
        }
        if (async_ && load.ready_ && load.allowSceneActivation) {
            std::shared_ptr<AsyncSceneLoad> keep = async_;
            async_.reset();
            keep->progress_ = 1.0f;
            keep->done_ = true;
            replaceWith(std::move(keep->ready_));
        }
    }
    if (deferred_) {
        int index = *deferred_;
        // Cleared before loading, so a failing index is not tried again every frame.
        deferred_.reset();
        try {
            load(index);
        } catch (const SceneError& e) {
            log::error("loading scene " + std::to_string(index) + " failed: " + e.what());
        }
    }
}

}  // namespace engine

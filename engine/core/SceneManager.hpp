// Loads scenes by build index, replacing the current one; keeps the objects that survive loads.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.hpp"

namespace engine {

class Engine;

// A scene that cannot be built; the message names the file, the object path and the field.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A background load: progress climbs to 0.9 and holds there until activation is allowed.
class AsyncSceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int buildIndex() const { return index_; }
    // A later load by index discards a held background load.
    bool discarded() const { return discarded_; }

private:
    friend class SceneManager;
    int index_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool discarded_ = false;
    std::unique_ptr<Scene> ready_;
};

class SceneManager {
public:
    // Builds the scene of a build index (throws SceneError); set by the scene-file module.
    using Builder = std::function<std::unique_ptr<Scene>(Engine&, int buildIndex)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void setBuilder(Builder builder) { builder_ = std::move(builder); }

    // The scene in play (may be an empty placeholder before the first load).
    Scene& active() { return *active_; }
    // Objects that survive scene loads live here.
    Scene& persistent() { return *persistent_; }

    // Outside a frame: loads at once and throws SceneError when the scene cannot be built (the current
    // scene then stays). Inside a frame: the load happens at the end of the frame, so the caller's scene
    // stays valid until its callback returns; an error is then logged and the current scene stays.
    void load(int buildIndex);
    void reload() { load(active_->buildIndex()); }
    std::shared_ptr<AsyncSceneLoad> loadAsync(int buildIndex);
    // Installs an already built scene (tests, tools).
    void setActive(std::unique_ptr<Scene> scene);
    // Moves the object's root to the persistent scene.
    void keepOnLoad(SceneObject& object);

    // Frame step: advances background loads and carries out a deferred load.
    void endOfFrame();

    // Shutdown: destroys every object of both scenes while the manager is still reachable, so modules
    // may look at the scenes from sceneUnloading. Runs once; the destructor calls it too.
    void unloadAll();

private:
    void replaceWith(std::unique_ptr<Scene> scene);

    Engine& engine_;
    Builder builder_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<int> deferred_;
    std::shared_ptr<AsyncSceneLoad> async_;
    bool unloaded_ = false;
};

}  // namespace engine

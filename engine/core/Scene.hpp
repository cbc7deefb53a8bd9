// A loaded scene: owns its objects for its whole life and runs their components' frame hooks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.hpp"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // Creates an active object (a root when parent is null) as its parent's last child.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Marks the object and everything below it destroyed: onDisable, onDestroy, and no callback after.
    // Memory is released when the scene unloads, so pointers taken inside the scene never dangle.
    void destroy(SceneObject& object);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // "/Root/Child" or "Root/Child"; inactive objects included; null when absent.
    SceneObject* findByPath(std::string_view path) const;
    // Active objects with the tag, in scene order.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    std::size_t objectCount() const { return objects_.size(); }

    // While building, lifecycle calls are held back; wake() then runs awake and onEnable for every active
    // object in scene order, so that all of them run before any start.
    void beginBuilding() { building_ = true; }
    void wake();
    bool building() const { return building_; }

    // Frame steps, called by the engine.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();

    // Moves a root object and its subtree to another scene (objects that survive scene loads).
    void transferRoot(SceneObject& root, Scene& to);
    // Marks every object destroyed (onDisable, onDestroy) ahead of unloading.
    void destroyAll();

    std::size_t updateCount() const { return update_.size(); }

    // Scene-wide settings from the scene file ("settings" object: physics layers, lights...), read by
    // the modules that own them.
    const nlohmann::json& settings() const { return settings_; }
    void setSettings(nlohmann::json settings) { settings_ = std::move(settings); }

private:
    friend class SceneObject;
    friend class Component;

    void registerHooks(Component& c);
    void queueStart(Component& c);
    void compact();
    void runHook(std::vector<Component*>& list, HookPass HookPasses::*hook, const char* hookName);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool building_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> update_;
    std::vector<Component*> fixedUpdate_;
    std::vector<Component*> lateUpdate_;
    std::vector<Component*> joining_;  // registered during a hook pass
    int passes_ = 0;                    // hook passes running
    bool needsCompact_ = false;
    bool tearingDown_ = false;
    nlohmann::json settings_ = nlohmann::json::object();
};

// Calls a component hook, turning an escaping exception into a logged error naming the component.
void callSafely(Component& component, const char* hookName, void (*call)(Component&));

}  // namespace engine

// What a tool can read of a running game, by a path: a described field of a component, or what the
// engine itself knows of an object or component (where it is, whether it is shown, an animator's
// state). The runner's --print and script prints, the autoplay bot and the desktop inspector all read
// the game through these paths, so a tester sees what the bot and the inspector see.
//
//   /Officer.position            world position [x, y, z]; also localPosition, rotation (world Euler
//                                degrees), activeSelf, activeInHierarchy, tag, childCount
//   /Officer#policemain.money    a described field, designer value or run-time state
//   /Officer#policemain.enabled  any component's enabled flag
//   /Officer#Animator.state      current state; .parameters (all), or a parameter by name (.run)
//   /Officer/Hit#ParticleEffect.playing   also .emitting, .particles (how many are alive)
//   /Canvas/Money/Amount#Text.visible     a UI element drawn now (enabled, active, under a shown canvas)
//   /Robber#NavMeshAgent.destination      also .remainingDistance, .hasPath, .velocity
//   $prefs.money                 the saved value of a key (null while unsaved)
//   $ads.showing                 the full-screen ad on screen: {"format", "placement"}, or null
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Component;
class Engine;
class SceneObject;
class TypeRegistry;
}  // namespace engine

namespace app {

// A path that can never be read: a bad shape, an unknown type or member. The message names the path.
class QueryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Query {
public:
    // Checks the shape, the type and the member against the registry; the object itself is looked up
    // at each read, since scenes come and go. Throws QueryError.
    static Query parse(const std::string& path, const engine::TypeRegistry& types);

    struct Value {
        bool ok = false;
        nlohmann::json value;  // when ok
        std::string error;     // when not: what is missing now ("no object /Officer")
    };
    Value read(engine::Engine& engine) const;

    const std::string& path() const { return path_; }

    // The engine's own members of a component (beyond its described fields), for the inspector.
    static std::vector<std::string> builtInMembers(const engine::Component& component);
    // Reads one of them, or a described field; false when the component has no such member.
    static bool readMember(engine::Component& component, const std::string& member, nlohmann::json& out);

private:
    enum class Kind { Object, Component, Prefs, Ads };
    std::string path_;
    Kind kind_ = Kind::Object;
    std::string object_;  // object path
    std::string type_;    // component type
    std::string member_;
};

// The object at a path in the active scene, else in the persistent one (the ad managers live there).
engine::SceneObject* findObject(engine::Engine& engine, const std::string& path);

}  // namespace app

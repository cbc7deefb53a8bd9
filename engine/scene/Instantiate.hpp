// Spawning a prefab during play (criminals, cars, money bills...).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;
class SceneObject;

// Creates an instance of content/prefabs/<prefab>.json as the last child of `parent` (a root when
// null), changed by `overrides` written as a scene file's instance is, without "prefab": "name",
// transform, "components", "addComponents", "children", "overrides". Their references resolve in
// `scene` ("/" is its roots) or from the holding object. Every field is set before the instance
// wakes: awake and onEnable run now if it ends up active, start next frame. Needs the engine's
// PrefabLibrary (installSceneFiles). Throws SceneError; nothing of a failed instance stays in play.
SceneObject& instantiate(Scene& scene, const std::string& prefab, SceneObject* parent = nullptr,
                         const nlohmann::json& overrides = nlohmann::json::object());

}  // namespace engine

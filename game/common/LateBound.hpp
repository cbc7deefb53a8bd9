// Calls into components of systems that a scene may not have yet (gang waves, chase cars, tutorial):
// found by registered type name on a scene-given object, skipped while absent. When those systems land
// their callers switch to typed calls.
#pragma once

#include <string_view>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace game {

// The live component of that registered type on holder, or null.
engine::Component* componentIfPresent(const engine::SceneObject* holder, std::string_view type);
// Runs the operation when the component is there; a component without that operation is an error
// naming both.
void callIfPresent(const engine::SceneObject* holder, std::string_view type, std::string_view op);
void enableIfPresent(const engine::SceneObject* holder, std::string_view type, bool on);

}  // namespace game

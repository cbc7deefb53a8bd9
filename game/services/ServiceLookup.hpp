// How the ad and analytics components reach their services: through the engine, with a logged error
// when the app did not provide one, so that a missing service costs the game its reports, never a crash.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/OrderedDict.hpp"
#include "engine/core/SceneObject.hpp"

namespace game {

// The service of type S, or null after logging an error that names the component and the service.
template <class S>
S* findService(const engine::Component& who, const char* serviceName) {
    S* service = who.engine().find<S>();
    if (!service)
        engine::log::error(std::string(who.typeName()) + " on " + who.object().path() + ": no " + serviceName +
                           " is provided; nothing is done");
    return service;
}

// Sends one event to the event-analytics service, or logs why it could not.
void reportAnalytics(const engine::Component& who, const std::string& event, const engine::OrderedDict& parameters);

// A dictionary entry as text ("" when absent): the placement to hand to the service or to remember.
std::string textOf(const engine::OrderedDict::Value* value);

// Seconds before the next load after `failures` consecutive failed loads: 2, 4, 8, 16, 32, then 64.
float retryDelaySeconds(int failures);

// True when `object` moves with `owner` when owner's root is kept across scene loads.
bool travelsWith(const engine::SceneObject& object, const engine::SceneObject& owner);

}  // namespace game

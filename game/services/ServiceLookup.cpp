#include "game/services/ServiceLookup.hpp"

#include <algorithm>

#include "engine/services/EventAnalytics.hpp"

namespace game {

void reportAnalytics(const engine::Component& who, const std::string& event, const engine::OrderedDict& parameters) {
    if (auto* analytics = findService<engine::EventAnalytics>(who, "event analytics service"))
        analytics->reportEvent(event, parameters);
}

std::string textOf(const engine::OrderedDict::Value* value) {
    if (!value) return {};
    if (const auto* s = std::get_if<std::string>(value)) return *s;
    return std::to_string(std::get<int>(*value));
}

float retryDelaySeconds(int failures) {
    // Capped so that a network that is down for long is asked once a minute, not once an hour.
    int exponent = std::clamp(failures, 0, 6);
    return static_cast<float>(1 << exponent);
}

bool travelsWith(const engine::SceneObject& object, const engine::SceneObject& owner) {
    const engine::SceneObject* root = &owner;
    while (root->parent()) root = root->parent();
    return &object == root || object.isChildOf(*root);
}

}  // namespace game

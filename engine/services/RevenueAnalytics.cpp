/*
 * Turns typed event parameters into a JSON object and dependency outcomes into fixed words.
 */
#include "engine/services/RevenueAnalytics.hpp"

#include <nlohmann/json.hpp>

namespace engine {

nlohmann::ordered_json toJson(const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        // The visitor keeps the stored type, so a double becomes a JSON number and not text. A
        // repeated name overwrites the earlier value but keeps its first position.
        std::visit([&](const auto& value) { object[parameter.name] = value; }, parameter.value);
    }
    return object;
}

const char* toString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "available";
        case DependencyStatus::Missing: return "missing";
        case DependencyStatus::UpdateRequired: return "update_required";
        case DependencyStatus::Disabled: return "disabled";
        case DependencyStatus::Unknown: return "unknown";
    }
    return "?";
}

}  // namespace engine

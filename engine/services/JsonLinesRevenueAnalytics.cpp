/*
 * Builds one JSON object per revenue event, its parameters converted by toJson, and passes it to
 * the writer before returning.
 */
#include "engine/services/JsonLinesRevenueAnalytics.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void JsonLinesRevenueAnalytics::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json line;
    line["type"] = "revenue_event";
    line["name"] = name;
    line["params"] = toJson(parameters);
    writer_.write(line);
}

}  // namespace engine

/*
 * Wraps each reported event in one JSON object, type first, and hands it to the writer within the
 * call.
 */
#include "engine/services/JsonLinesEventAnalytics.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void JsonLinesEventAnalytics::reportEvent(const std::string& name, const OrderedDict& parameters) {
    nlohmann::ordered_json line;
    line["type"] = "analytics_event";
    line["name"] = name;
    line["params"] = parameters.toJson();
    writer_.write(line);
}

}  // namespace engine

/*
 * Turns a trace entry into an ordered JSON object, type and event first, skipping unset optionals
 * and empty strings, so an entry with nothing else set yields just those two keys.
 */
#include "engine/services/AdTraceEntry.hpp"

#include <nlohmann/json.hpp>

namespace engine {

nlohmann::ordered_json AdTraceEntry::toJson() const {
    nlohmann::ordered_json line;
    line["type"] = "ad";
    line["event"] = event;
    if (format) line["format"] = toString(*format);
    if (!placement.empty()) line["placement"] = placement;
    if (!detail.empty()) line["detail"] = detail;
    if (error) line["error"] = toString(*error);
    if (revenue) line["revenue"] = *revenue;
    if (!network.empty()) line["network"] = network;
    return line;
}

}  // namespace engine

/*
 * Copies the report names in arrival order, repeats included, leaving the stored reports
 * unchanged.
 */
#include "engine/services/RecordingEventAnalytics.hpp"

namespace engine {

std::vector<std::string> RecordingEventAnalytics::names() const {
    std::vector<std::string> result;
    for (const auto& report : reports_) result.push_back(report.name);
    return result;
}

}  // namespace engine

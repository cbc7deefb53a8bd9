// The event-analytics service for tests: keeps every report, in order, for the test to read.
#pragma once

#include <string>
#include <vector>

#include "engine/services/EventAnalytics.hpp"

namespace engine {

class RecordingEventAnalytics final : public EventAnalytics {
public:
    struct Report {
        std::string name;
        OrderedDict parameters;  // a copy: later changes to the caller's dictionary do not show here
        bool operator==(const Report&) const = default;
    };

    void reportEvent(const std::string& name, const OrderedDict& parameters) override {
        reports_.push_back(Report{name, parameters});
    }

    const std::vector<Report>& reports() const { return reports_; }
    std::vector<std::string> names() const;
    void clear() { reports_.clear(); }

private:
    std::vector<Report> reports_;
};

}  // namespace engine

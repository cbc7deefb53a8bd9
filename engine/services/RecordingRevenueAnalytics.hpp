// The ad-revenue analytics service for tests: keeps every logged event in order and counts dependency
// checks, which still finish on a worker thread so that tests meet the real marshalling.
#pragma once

#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/services/DependencyCheck.hpp"
#include "engine/services/RevenueAnalytics.hpp"

namespace engine {

class RecordingRevenueAnalytics final : public RevenueAnalytics {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        bool operator==(const LoggedEvent&) const = default;
    };

    explicit RecordingRevenueAnalytics(MainThreadQueue& queue, DependencyStatus outcome = DependencyStatus::Available)
        : check_(queue, outcome) {}

    void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events_.push_back(LoggedEvent{name, parameters});
    }
    void checkDependencies(LifetimeToken::Watch owner, DependencyCallback done) override {
        ++checks_;
        check_.start(std::move(owner), std::move(done));
    }
    std::shared_ptr<const AnalyticsApp> defaultApp() const override { return check_.app(); }

    const std::vector<LoggedEvent>& events() const { return events_; }
    int dependencyChecks() const { return checks_; }
    // Blocks until every check has posted its completion to the queue (it is delivered at the next drain).
    void waitForDependencyChecks() { check_.wait(); }
    void clear() { events_.clear(); }

private:
    std::vector<LoggedEvent> events_;
    int checks_ = 0;
    DependencyCheck check_;
};

}  // namespace engine

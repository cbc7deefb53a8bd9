// The ad-revenue analytics stand-in: each event becomes one JSON line
// {"type":"revenue_event","name":...,"params":{...}}; its dependency check finishes on a worker thread.
#pragma once

#include "engine/core/MainThreadQueue.hpp"
#include "engine/services/DependencyCheck.hpp"
#include "engine/services/JsonLinesWriter.hpp"
#include "engine/services/RevenueAnalytics.hpp"

namespace engine {

class JsonLinesRevenueAnalytics final : public RevenueAnalytics {
public:
    // writer and queue must outlive this service. Every dependency check reports outcome.
    JsonLinesRevenueAnalytics(JsonLinesWriter& writer, MainThreadQueue& queue,
                              DependencyStatus outcome = DependencyStatus::Available)
        : writer_(writer), check_(queue, outcome) {}

    void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void checkDependencies(LifetimeToken::Watch owner, DependencyCallback done) override {
        check_.start(std::move(owner), std::move(done));
    }
    std::shared_ptr<const AnalyticsApp> defaultApp() const override { return check_.app(); }

private:
    JsonLinesWriter& writer_;
    DependencyCheck check_;
};

}  // namespace engine

// The revenue-analytics stand-ins' dependency check: it runs on a worker thread, as the real check may,
// and hands its outcome to the main thread through the queue.
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/services/RevenueAnalytics.hpp"

namespace engine {

class DependencyCheck {
public:
    // Every check reports outcome. queue must outlive this object.
    DependencyCheck(MainThreadQueue& queue, DependencyStatus outcome);
    // Joins the workers; completions they posted stay queued and are dropped safely if this is gone.
    ~DependencyCheck();
    DependencyCheck(const DependencyCheck&) = delete;
    DependencyCheck& operator=(const DependencyCheck&) = delete;

    // Starts one check; see RevenueAnalytics::checkDependencies.
    void start(LifetimeToken::Watch owner, RevenueAnalytics::DependencyCallback done);
    // Blocks until every started check has posted its completion (tests use it to reach a known state).
    void wait();
    std::shared_ptr<const AnalyticsApp> app() const { return state_->app; }

private:
    // Touched only on the main thread, by the posted completions.
    struct State {
        std::shared_ptr<const AnalyticsApp> app;
    };

    MainThreadQueue& queue_;
    DependencyStatus outcome_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

}  // namespace engine

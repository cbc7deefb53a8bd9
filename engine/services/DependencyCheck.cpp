#include "engine/services/DependencyCheck.hpp"

#include <system_error>
#include <utility>

namespace engine {

DependencyCheck::DependencyCheck(MainThreadQueue& queue, DependencyStatus outcome) : queue_(queue), outcome_(outcome) {}

DependencyCheck::~DependencyCheck() { wait(); }

void DependencyCheck::start(LifetimeToken::Watch owner, RevenueAnalytics::DependencyCallback done) {
    std::weak_ptr<State> state = state_;
    auto worker = [&queue = queue_, outcome = outcome_, state, owner = std::move(owner), done = std::move(done)] {
        // Nothing but the post happens here: the owner and the service belong to the main thread.
        queue.post([outcome, state, owner, done] {
            if (auto shared = state.lock(); shared && outcome == DependencyStatus::Available && !shared->app) {
                shared->app = std::make_shared<const AnalyticsApp>(AnalyticsApp{"default"});
            }
            if (!owner.expired() && done) done(outcome);
        });
    };
    std::lock_guard lock(mutex_);
    try {
        workers_.emplace_back(worker);
    } catch (const std::system_error&) {
        // No threads here (the browser build): check at once; the completion still waits in the queue.
        worker();
    }
}

void DependencyCheck::wait() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& worker : workers) worker.join();
}

}  // namespace engine

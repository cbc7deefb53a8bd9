#include "game/services/analyticsboot.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/services/ServiceLookup.hpp"

namespace game {

void analyticsboot::awake() {
    auto* revenue = findService<engine::RevenueAnalytics>(*this, "ad-revenue analytics service");
    if (!revenue) return;
    mainThread_ = std::this_thread::get_id();
    engine::MainThreadQueue* queue = &engine().mainThread();
    engine::LifetimeToken::Watch alive = lifetime_.watch();
    revenue->checkDependencies(alive, [this, alive, queue, main = mainThread_](engine::DependencyStatus status) {
        if (alive.expired()) return;
        if (std::this_thread::get_id() == main) {
            finished(status);
            return;
        }
        // Off the main thread nothing of the scene may be touched; the queue runs it between frames.
        queue->post([this, alive, status] {
            if (!alive.expired()) finished(status);
        });
    });
}

void analyticsboot::onDestroy() {
    // Expires every pending completion now, not only when the scene's memory goes.
    lifetime_.renew();
}

void analyticsboot::finished(engine::DependencyStatus status) {
    if (status != engine::DependencyStatus::Available) {
        engine::log::error(std::string("analyticsboot: the ad-revenue analytics service cannot start, dependency status: ") +
                           engine::toString(status));
        return;
    }
    auto* revenue = findService<engine::RevenueAnalytics>(*this, "ad-revenue analytics service");
    if (revenue) app = revenue->defaultApp();
}

}  // namespace game

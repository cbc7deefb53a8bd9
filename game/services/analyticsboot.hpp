// Brings up the ad-revenue analytics service at the start of the run: asks it to check its dependencies
// and keeps its default application once it reports them available.
#pragma once

#include <memory>
#include <thread>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "engine/services/RevenueAnalytics.hpp"

namespace game {

class analyticsboot : public engine::Component {
public:
    // Null until the dependency check reported the service available.
    std::shared_ptr<const engine::AnalyticsApp> app;

    // Starts the check. Its completion may come from another thread: it is handed to the main thread
    // and dropped if this component is gone by then.
    void awake() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<analyticsboot>&) {}

private:
    void finished(engine::DependencyStatus status);

    engine::LifetimeToken lifetime_;
    std::thread::id mainThread_;
};

}  // namespace game

// Reports the revenue of every paid ad impression (interstitial, rewarded, banner, medium rectangle) to
// the ad-revenue analytics service as "purchase". One reporter serves the whole run.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/AdTypes.hpp"
#include "engine/services/Subscription.hpp"

namespace game {

class purchasevent : public engine::Component {
public:
    // The first reporter keeps its object across scene loads; a later copy destroys its own object, so
    // that a scene loaded again does not log every impression once more. Give it an object of its own.
    void awake() override;
    // Subscribes to the four revenue-paid events.
    void start() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<purchasevent>&) {}

private:
    void onRevenuePaid(const engine::AdInfo& info);

    inline static purchasevent* first_ = nullptr;
    std::array<engine::Subscription, 4> subscriptions_;
};

}  // namespace game

/*
 * Turns each revenue-paid event of the ad service into one "purchase" event for revenue analytics,
 * leaving out those whose revenue is unknown. The first instance claims first_ in awake() and
 * survives scene loads; start() then hooks one shared handler to four ad formats.
 */
#include "game/services/purchasevent.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/RevenueAnalytics.hpp"
#include "game/services/ServiceLookup.hpp"

namespace game {

void purchasevent::awake() {
    if (first_ && first_ != this) {
        scene().destroy(object());
        return;
    }
    first_ = this;
    engine().scenes().keepOnLoad(object());
}

void purchasevent::start() {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (!ads) return;
    auto paid = [this](const std::string&, const engine::AdInfo& info) { onRevenuePaid(info); };
    // The array in the header has room for exactly these four, so another format needs a larger
    // one. The handler is not told which format paid, so the logged event does not say.
    subscriptions_ = {ads->onInterstitialRevenuePaid(paid), ads->onRewardedRevenuePaid(paid),
                      ads->onBannerRevenuePaid(paid), ads->onMediumRectangleRevenuePaid(paid)};
}

void purchasevent::onDestroy() {
    for (auto& s : subscriptions_) s.reset();
    if (first_ == this) first_ = nullptr;
}

void purchasevent::onRevenuePaid(const engine::AdInfo& info) {
    // The network reports -1 when it does not know the revenue; an unknown value would skew the totals.
    if (info.revenue == -1.0) return;
    auto* ads = findService<engine::AdService>(*this, "ad service");
    auto* revenue = findService<engine::RevenueAnalytics>(*this, "ad-revenue analytics service");
    // Both services are needed, since the ad service supplies the country code.
    if (!ads || !revenue) return;
    using P = engine::AnalyticsParameter;
    // The revenue goes out as received, labelled USD with no conversion.
    revenue->logEvent("purchase", {P::text("adUnitIdentifier", info.adUnitId), P::text("currency", "USD"),
                                   P::text("networkName", info.networkName), P::number("value", info.revenue),
                                   P::text("location", ads->countryCode())});
}

}  // namespace game

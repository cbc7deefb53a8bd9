/*
 * Sends paid ad impressions through the ads service of the fixture and checks what the reporter
 * component writes to the revenue log. The constructor completes the ads start-up with the country
 * code "DE", then loads a scene that carries a reporter. Tests pay an impression, run a frame and
 * read the log, so the order is start-up, load, payment, frame, check.
 */
#include "game/services/purchasevent.hpp"

#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

using P = engine::AnalyticsParameter;

class PurchaseEventTest : public AdsFixture {
protected:
    PurchaseEventTest() {
        ads->initialize();
        ads->completeInitialization("DE");
        // The game scene carries a reporter too, and it is loaded again after every death.
        sceneContent[1] = [this](engine::Scene& s) { add<purchasevent>(s.createObject("Revenue")); };
        load(1);
        frames(1);
    }
    engine::AdInfo impression(double value) { return {"unit-7", "net-a", "", value}; }
};

TEST_F(PurchaseEventTest, EveryPaidImpressionOfEachFormatIsLoggedWithItsFiveParameters) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MediumRectangle})
        ads->payRevenue(f, impression(0.25));
    frames(1);
    ASSERT_EQ(revenue->events().size(), 4u);
    for (const auto& e : revenue->events()) {
        EXPECT_EQ(e.name, "purchase");
        EXPECT_EQ(e.parameters, (std::vector<P>{P::text("adUnitIdentifier", "unit-7"), P::text("currency", "USD"),
                                                P::text("networkName", "net-a"), P::number("value", 0.25),
                                                P::text("location", "DE")}));
    }
}

TEST_F(PurchaseEventTest, OnlyARevenueOfExactlyMinusOneIsLeftOut) {
    // The values -0.999 and -1.001 lie on both sides of -1.0, so a tolerance or a plain test for
    // negative numbers would fail here. Zero must be logged too.
    for (double value : {-1.0, 0.0, -0.999, -1.001}) ads->payRevenue(AdFormat::Rewarded, impression(value));
    frames(1);
    std::vector<double> logged;
    // Index 3 is "value" in the parameter order that the first test fixes; moving a parameter
    // breaks this line.
    for (const auto& e : revenue->events()) logged.push_back(std::get<double>(e.parameters[3].value));
    EXPECT_EQ(logged, (std::vector<double>{0.0, -0.999, -1.001}));
}

TEST_F(PurchaseEventTest, ReloadsKeepOneReporterAndADestroyedOneLogsNothingMore) {
    load(1);
    load(1);
    frames(1);
    ads->payRevenue(AdFormat::Interstitial, impression(0.5));
    frames(1);
    EXPECT_EQ(revenue->events().size(), 1u) << "each reload's copy must remove itself";
    EXPECT_EQ(engine.scene().findByPath("/Revenue"), nullptr);

    // The reporter that stays lives in the persistent scene, out of reach of load(1), so the test
    // has to destroy it there.
    engine::SceneObject* survivor = engine.scenes().persistent().findByPath("/Revenue");
    ASSERT_NE(survivor, nullptr);
    engine.scenes().persistent().destroy(*survivor);
    ads->payRevenue(AdFormat::Interstitial, impression(0.5));
    frames(1);
    EXPECT_EQ(revenue->events().size(), 1u);
}

}  // namespace
}  // namespace game::testing

/*
 * Checks that the boot component asks the revenue service for its dependencies and takes the
 * answer on the main thread. The service may answer from a worker thread, so the outcome has to
 * wait for a frame before it sets app or writes to the log. The tests join the worker first and
 * then run a frame, which makes the order certain.
 */
#include "game/services/analyticsboot.hpp"

#include <thread>

#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

// A revenue service whose dependency check calls back on its own thread, as a real one may.
class OffThreadRevenue final : public engine::RevenueAnalytics {
public:
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // first.
    ~OffThreadRevenue() override { join(); }
    void logEvent(const std::string&, const std::vector<engine::AnalyticsParameter>&) override {}
    void checkDependencies(engine::LifetimeToken::Watch, DependencyCallback done) override {
        // The status is copied when the check is asked for, so a test has to set it before it
        // creates the component. A second check needs a join() in between, because assigning over
        // a running thread ends the program too.
        worker_ = std::thread([done = std::move(done), status = status] { done(status); });
    }
    std::shared_ptr<const engine::AnalyticsApp> defaultApp() const override { return app_; }
    void join() {
        if (worker_.joinable()) worker_.join();
    }

    engine::DependencyStatus status = engine::DependencyStatus::Available;

private:
    std::thread worker_;
    std::shared_ptr<const engine::AnalyticsApp> app_ = std::make_shared<engine::AnalyticsApp>(engine::AnalyticsApp{"default"});
};

class AnalyticsBootTest : public AdsFixture {
protected:
    analyticsboot& boot() {
        return add<analyticsboot>(engine.scene().createObject("Boot"));
    }
    OffThreadRevenue& offThread() {
        // The engine owns the service, so it outlives this function. Providing it replaces the
        // fixture's own service for components created from now on.
        auto& service = engine.own(std::make_unique<OffThreadRevenue>());
        engine.provide<engine::RevenueAnalytics>(&service);
        return service;
    }
};

TEST_F(AnalyticsBootTest, KeepsTheAppOnceAvailableAndLogsAnyOtherStatus) {
    analyticsboot& ok = boot();
    revenue->waitForDependencyChecks();
    EXPECT_EQ(ok.app, nullptr) << "the outcome waits for the main thread";
    frames(1);
    ASSERT_NE(ok.app, nullptr);
    EXPECT_EQ(revenue->dependencyChecks(), 1);

    OffThreadRevenue& service = offThread();
    // Set before boot(), as the check takes its copy of the status at that moment.
    service.status = engine::DependencyStatus::UpdateRequired;
    analyticsboot& failed = boot();
    service.join();
    frames(1);
    EXPECT_EQ(failed.app, nullptr);
    EXPECT_EQ(logs.count("analyticsboot: the ad-revenue analytics service cannot start, dependency status: " +
                         std::string(engine::toString(engine::DependencyStatus::UpdateRequired))),
              1);
}

TEST_F(AnalyticsBootTest, ACompletionFromAnotherThreadIsRunOnTheMainThreadBetweenFrames) {
    OffThreadRevenue& service = offThread();
    analyticsboot& b = boot();
    // Once the worker has finished, a null app cannot be put down to a slow thread: the outcome
    // exists and is waiting for the frame.
    service.join();
    EXPECT_EQ(b.app, nullptr) << "the worker must not write into the component";
    frames(1);
    EXPECT_NE(b.app, nullptr);
}

TEST_F(AnalyticsBootTest, ACompletionForAComponentThatIsGoneIsDropped) {
    OffThreadRevenue& service = offThread();
    // A status that would be logged if it were delivered. With Available the test could not tell a
    // dropped outcome from a delivered one.
    service.status = engine::DependencyStatus::Missing;
    sceneContent[1] = [this](engine::Scene& s) { add<analyticsboot>(s.createObject("Boot")); };
    load(1);
    load(2);  // the scene and its memory are gone before the check ends
    service.join();
    // Gives a queued outcome the chance to run, so the silence below means it was dropped and not
    // just late.
    frames(2);
    EXPECT_FALSE(logs.contains("cannot start")) << "nobody is left to tell";
}

}  // namespace
}  // namespace game::testing

/*
 * Checks the reports and the stored stage number that the reporter component produces. Creating
 * the officer reports the start of the stored stage. A stage finish reports the stage named by its
 * method, raises "stage" by one and reports the next start, which also restarts the clock. Mission
 * starts and finishes use the same report names but leave "stage" alone.
 */
#include "game/services/reportevent.hpp"

#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

class ReportEventTest : public AdsFixture {
protected:
    // The officer with his reporter, in a live scene: creating it is the start of the game.
    reportevent& officer() {
        engine::SceneObject& o = engine.scene().createObject("Officer");
        return add<reportevent>(o);
    }
};

TEST_F(ReportEventTest, EachStartReportsTheStoredStageStartedUntilAllSevenAreDone) {
    struct Case {
        int stored;          // -1: fresh install
        const char* started;  // nullptr: nothing reported
    };
    // A stored number n stands for n stages done, so the one started is n + 1: 3 gives "Stage_4".
    // With 7 stored there is no eighth stage to start.
    for (Case c : {Case{-1, "Stage_1"}, Case{3, "Stage_4"}, Case{6, "Stage_7"}, Case{7, nullptr}}) {
        SCOPED_TRACE(c.stored);
        analytics->clear();
        // The fresh-install case has to come first, because the loop shares one store and the
        // later cases leave "stage" set.
        if (c.stored >= 0) prefs->set("stage", c.stored);
        officer();
        if (!c.started) {
            EXPECT_TRUE(analytics->reports().empty());
            continue;
        }
        ASSERT_EQ(analytics->reports().size(), 1u);
        EXPECT_EQ(analytics->reports()[0].name, "level_start");
        EXPECT_EQ(analytics->reports()[0].parameters, (engine::OrderedDict{{"level_name", c.started}}));
    }
}

TEST_F(ReportEventTest, AFinishNamesItsOwnStageWithTruncatedSecondsThenStartsTheNextStoredOne) {
    // These two seconds pass before the officer exists. A clock counted from the start of the
    // program would give 14 below, not 12.
    run(2.0);
    reportevent& r = officer();
    run(12.5);
    analytics->clear();
    r.reportfinish3();  // at stored stage 0

    ASSERT_EQ(analytics->reports().size(), 2u);
    const auto& finish = analytics->reports()[0];
    EXPECT_EQ(finish.name, "level_finish");
    EXPECT_EQ(keys(finish.parameters), (std::vector<std::string>{"level_name", "time"}));
    EXPECT_EQ(finish.parameters, (engine::OrderedDict{{"level_name", "Stage_3"}, {"time", 12}}))
        << "seconds since this run's start of the stage, as an integer";
    EXPECT_EQ(prefs->get("stage"), 1);
    // The next start follows the stored number, now 1, and not the finish that was called, so
    // "Stage_2" comes after "Stage_3".
    EXPECT_EQ(analytics->reports()[1].parameters, (engine::OrderedDict{{"level_name", "Stage_2"}}));

    // 3.9 tells truncation from rounding: the report must say 3, not 4.
    run(3.9);
    analytics->clear();
    r.reportfinish4();
    EXPECT_EQ(analytics->reports()[0].parameters, (engine::OrderedDict{{"level_name", "Stage_4"}, {"time", 3}}))
        << "the clock restarted at the Stage_2 start";
    EXPECT_EQ(prefs->get("stage"), 2);
}

TEST_F(ReportEventTest, TheLastStageFinishesOnceAndStartsNothing) {
    prefs->set("stage", 6);
    reportevent& r = officer();
    analytics->clear();
    r.reportfinish7();
    // The stored stage is already 7 here, so the repeated call must neither report nor count.
    r.reportfinish7();
    EXPECT_EQ(analytics->names(), (std::vector<std::string>{"level_finish"}));
    EXPECT_EQ(param(analytics->reports()[0].parameters, "level_name"), "Stage_7");
    EXPECT_EQ(prefs->get("stage"), 7);
}

TEST_F(ReportEventTest, MissionsReportWholeSecondsSinceBoardingAndLeaveTheStageAlone) {
    struct Mission {
        // Pointers to member functions let one loop drive the four pairs of start and finish
        // methods on the same reporter.
        void (reportevent::*start)();
        void (reportevent::*finish)();
        const char* name;
    };
    reportevent& r = officer();
    for (Mission m : {Mission{&reportevent::reportStartHeli, &reportevent::reportfinishHeli, "Heli_1"},
                      Mission{&reportevent::reportStartBoat, &reportevent::reportfinishBoat, "Boat"},
                      Mission{&reportevent::reportStartJetSki, &reportevent::reportfinishJetSki, "JetSki"},
                      Mission{&reportevent::reportStartPlane, &reportevent::reportfinishPlane, "Plane"}}) {
        SCOPED_TRACE(m.name);
        analytics->clear();
        (r.*m.start)();
        // 957 steps of 0.1 s make 95.7 s, which truncates to 95. The 0.7 keeps small float errors
        // in the sum away from a whole second.
        frames(957, 0.1f);  // 95.7 s
        (r.*m.finish)();
        ASSERT_EQ(analytics->reports().size(), 2u);
        EXPECT_EQ(analytics->reports()[0].name, "level_start");
        EXPECT_EQ(analytics->reports()[0].parameters, (engine::OrderedDict{{"level_name", m.name}}));
        EXPECT_EQ(analytics->reports()[1].name, "level_finish");
        EXPECT_EQ(analytics->reports()[1].parameters, (engine::OrderedDict{{"level_name", m.name}, {"time", 95}}));
    }
    EXPECT_FALSE(prefs->has("stage"));
}

TEST_F(ReportEventTest, InstanceIsTheLastReporterAndNeverOutlivesIt) {
    reportevent& first = officer();
    reportevent& second = officer();
    EXPECT_EQ(reportevent::Instance, &second);
    engine.scene().destroy(second.object());
    // Destroying the latest reporter clears the static pointer; it does not fall back to the first
    // one, which is still alive.
    EXPECT_EQ(reportevent::Instance, nullptr);
    EXPECT_FALSE(first.destroyed());
}

TEST_F(ReportEventTest, WithoutAnalyticsTheStageStillCountsAndTheGapIsLogged) {
    // The service has to go before the officer is created, because creation already tries to
    // report a start.
    engine.provide<engine::EventAnalytics>(nullptr);
    reportevent& r = officer();
    r.reportfinish1();
    EXPECT_EQ(prefs->get("stage"), 1);
    EXPECT_TRUE(logs.contains("no event analytics service"));
}

}  // namespace
}  // namespace game::testing

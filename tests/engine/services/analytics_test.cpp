/*
 * Checks the analytics backends from the caller's side. The JSON lines backends share a
 * JsonLinesWriter, and their tests compare the exact text that reaches a trace stream or a file in
 * a TempDir. The recording backends are asked for the calls they kept. The dependency check
 * finishes on a worker thread, but its completion goes through a MainThreadQueue, so those tests
 * wait for the worker first and then drain the queue themselves.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/services/JsonLinesEventAnalytics.hpp"
#include "engine/services/JsonLinesRevenueAnalytics.hpp"
#include "engine/services/RecordingEventAnalytics.hpp"
#include "engine/services/RecordingRevenueAnalytics.hpp"
#include "tests/engine/services/TempDir.hpp"

namespace engine {
namespace {

// A final newline adds no empty entry, so "a\nb\n" gives two lines, but a blank line in the middle
// is kept and would upset the counts below.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// The order matters: tests compare whole lines of output and also pick parameters by index, 0 for
// the ad unit and 3 for the value.
std::vector<AnalyticsParameter> purchase(const std::string& adUnit, double value) {
    return {AnalyticsParameter::text("adUnitIdentifier", adUnit), AnalyticsParameter::text("currency", "USD"),
            AnalyticsParameter::text("networkName", "local"), AnalyticsParameter::number("value", value),
            AnalyticsParameter::text("location", "US")};
}

TEST(JsonLinesAnalytics, EachEventIsOneLineWithItsTypeAndItsParametersInOrder) {
    std::ostringstream trace;
    MainThreadQueue queue;
    // Without a file path the trace stream is the only output.
    JsonLinesWriter writer(&trace, std::nullopt, Redactor());
    JsonLinesEventAnalytics analytics(writer);
    JsonLinesRevenueAnalytics revenue(writer, queue);

    analytics.reportEvent("level_finish", OrderedDict{{"level_name", "Stage_1"}, {"time", 95}});
    double now = 12.5;
    // The first event was reported before any clock was set, so its line has no time field. The
    // second one carries 12.5.
    writer.setClock([&] { return now; });
    revenue.logEvent("purchase", purchase("unit", 0.0125));

    EXPECT_EQ(lines(trace.str()),
              (std::vector<std::string>{
                  R"({"type":"analytics_event","name":"level_finish","params":{"level_name":"Stage_1","time":95}})",
                  R"({"type":"revenue_event","time":12.5,"name":"purchase","params":{"adUnitIdentifier":"unit","currency":"USD","networkName":"local","value":0.0125,"location":"US"}})",
              }));
}

TEST(JsonLinesAnalytics, TheDataFileIsAppendedToAndAnUnwritablePathIsReported) {
    test::TempDir dir;
    const auto file = dir / "saves/analytics.jsonl";  // its folder does not exist yet
    // Each pass opens the same path with a new writer and closes it again, as two runs of the game
    // would. Truncating on open would lose Stage_1.
    for (const char* stage : {"Stage_1", "Stage_2"}) {
        JsonLinesWriter writer(nullptr, file, Redactor());
        JsonLinesEventAnalytics(writer).reportEvent("level_start", OrderedDict{{"level_name", stage}});
    }
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(lines(content.str()), (std::vector<std::string>{
                                        R"({"type":"analytics_event","name":"level_start","params":{"level_name":"Stage_1"}})",
                                        R"({"type":"analytics_event","name":"level_start","params":{"level_name":"Stage_2"}})",
                                    }));

    // Has to exist before the writer does, because the complaint about the path is logged while
    // the writer is constructed.
    LogCapture logs;
    std::ostringstream trace;
    JsonLinesWriter broken(&trace, dir.path(), Redactor());  // a folder cannot be opened as a file
    EXPECT_FALSE(broken.fileOpen());
    EXPECT_EQ(logs.count("cannot open " + dir.path().string()), 1);
    JsonLinesEventAnalytics(broken).reportEvent("level_start", OrderedDict{{"level_name", "Stage_3"}});
    EXPECT_EQ(lines(trace.str()).size(), 1u) << "the trace still gets its lines";
}

// A pipeline gathers the files of many runs: each line says when it was written, by which run of which
// version, and where it stands in that run; each run opens with a line of its own.
TEST(JsonLinesAnalytics, TheFilesLinesCarryWallClockRunVersionAndSequence) {
    test::TempDir dir;
    const auto file = dir / "analytics.jsonl";
    std::ostringstream trace;
    // 2026-12-03T10:15:30.000Z, then a quarter second per line.
    auto wall = std::chrono::system_clock::time_point(std::chrono::seconds(1796292930));
    for (const char* run : {"run-a", "run-b"}) {
        JsonLinesWriter writer(&trace, file, Redactor());
        writer.setClock([] { return 4.5; });
        // The lambda advances the clock before returning it, so the first stamp is 30.250 and the
        // second 30.500. The run_start line carries the time 4.5 as well, which is why the clock
        // is set first.
        writer.stampFileLines({run, "0.1", [&] { return wall += std::chrono::milliseconds(250); }});
        JsonLinesEventAnalytics(writer).reportEvent("level_start", OrderedDict{{"level_name", "Stage_1"}});
        MainThreadQueue queue;
        JsonLinesRevenueAnalytics(writer, queue).logEvent("purchase", purchase("6ac00d41f99a811b", 0.01));
    }
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    const auto written = lines(content.str());
    // Two runs of three lines: run_start, level_start and purchase. Index 5 is therefore the
    // purchase of run-b, with sequence number 3.
    ASSERT_EQ(written.size(), 6u);
    EXPECT_EQ(written[0],
              R"({"type":"run_start","time":4.5,"wall_time":"2026-12-03T10:15:30.250Z","run":"run-a","app_version":"0.1","seq":1})");
    EXPECT_EQ(written[1],
              R"({"type":"analytics_event","time":4.5,"wall_time":"2026-12-03T10:15:30.500Z","run":"run-a","app_version":"0.1","seq":2,"name":"level_start","params":{"level_name":"Stage_1"}})");
    const auto second = nlohmann::json::parse(written[5]);
    EXPECT_EQ(second["run"], "run-b");
    EXPECT_EQ(second["seq"], 3) << "each run counts from 1";
    EXPECT_EQ(second["params"]["adUnitIdentifier"], "6ac00d41f99a811b");
    // Both runs wrote to this one trace. Wall time differs between real runs, so it would make
    // traces impossible to compare.
    for (const auto& line : lines(trace.str())) {
        EXPECT_FALSE(nlohmann::json::parse(line).contains("wall_time")) << "the trace stays the same from run to run";
    }
    // Two events from each of two runs.
    EXPECT_EQ(lines(trace.str()).size(), 4u) << "run_start is for the file";
}

TEST(JsonLinesAnalytics, EachRunGetsAnIdOfItsOwn) {
    const std::string a = newRunId(), b = newRunId();
    EXPECT_EQ(a.size(), 16u);
    // Finding no character outside the set means that the id is lowercase hexadecimal throughout.
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    EXPECT_NE(a, b);
}

TEST(JsonLinesAnalytics, ConfiguredSecretsAreRedactedWhereverGameCodePutsThem) {
    const Secret unit("ads.sdk_key", "0123456789abcdef");  // careless code passes the key for a unit
    const Secret key("analytics.event_analytics_key", "k3y");
    std::ostringstream trace;
    MainThreadQueue queue;
    JsonLinesWriter writer(&trace, std::nullopt, Redactor({unit, key}));
    JsonLinesRevenueAnalytics(writer, queue).logEvent("purchase", purchase(unit.reveal(), 0.02));
    // Here one secret is the event's name and both sit inside a longer text, so replacing only
    // parameter values that match exactly would not be enough.
    JsonLinesEventAnalytics(writer).reportEvent("k3y", OrderedDict{{"note", "unit 0123456789abcdef, key k3y"}});

    const std::string out = trace.str();
    EXPECT_EQ(out.find("0123456789abcdef"), std::string::npos) << out;
    EXPECT_EQ(out.find("k3y"), std::string::npos) << out;
    // The replacement names the setting, so a reader can tell which secret was put there.
    EXPECT_NE(out.find(R"("adUnitIdentifier":"<secret ads.sdk_key>")"), std::string::npos) << out;
    // Replacing text must leave quotes and braces intact, so each line still has to parse.
    for (const auto& line : lines(out)) EXPECT_TRUE(nlohmann::json::parse(line).is_object()) << line;
}

TEST(RecordingAnalytics, KeepsEveryCallInOrderAsCopies) {
    RecordingEventAnalytics analytics;
    OrderedDict shared{{"ad_type", "rewarded"}, {"placement", "gunReward"}, {"result", "success"}};
    analytics.reportEvent("video_ads_available", shared);
    shared.set("result", "start");  // the game reuses one dictionary for consecutive reports
    analytics.reportEvent("video_ads_started", shared);

    EXPECT_EQ(analytics.names(), (std::vector<std::string>{"video_ads_available", "video_ads_started"}));
    // Still "success" although the dictionary was changed afterwards: the report holds a copy, not
    // a reference.
    EXPECT_EQ(std::get<std::string>(*analytics.reports()[0].parameters.find("result")), "success");
    EXPECT_EQ(std::get<std::string>(*analytics.reports()[1].parameters.find("result")), "start");

    MainThreadQueue queue;
    RecordingRevenueAnalytics revenue(queue);
    revenue.logEvent("purchase", purchase("a", 1.0));
    revenue.logEvent("purchase", purchase("b", 0.0));
    ASSERT_EQ(revenue.events().size(), 2u);
    EXPECT_EQ(revenue.events()[1].parameters[0], AnalyticsParameter::text("adUnitIdentifier", "b"));
    // A value of zero is recorded like any other.
    EXPECT_EQ(revenue.events()[1].parameters[3], AnalyticsParameter::number("value", 0.0));
}

TEST(DependencyCheck, TheCompletionArrivesOnTheMainThreadAtTheDrainWithItsStatus) {
    // A failed check must also reach the callback. Only the Available outcome leaves a default app
    // behind.
    for (DependencyStatus outcome : {DependencyStatus::Available, DependencyStatus::UpdateRequired}) {
        SCOPED_TRACE(toString(outcome));
        MainThreadQueue queue;
        RecordingRevenueAnalytics revenue(queue, outcome);
        LifetimeToken owner;
        std::vector<DependencyStatus> statuses;
        std::thread::id ranOn;
        revenue.checkDependencies(owner.watch(), [&](DependencyStatus status) {
            statuses.push_back(status);
            ranOn = std::this_thread::get_id();
        });
        // Without this wait an empty list might only mean that the worker had not finished yet.
        revenue.waitForDependencyChecks();
        EXPECT_TRUE(statuses.empty()) << "the worker must not call back itself";
        EXPECT_EQ(revenue.defaultApp(), nullptr);

        // drain returns how many entries it ran, here the one completion.
        EXPECT_EQ(queue.drain(), 1u);
        EXPECT_EQ(statuses, std::vector<DependencyStatus>{outcome});
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        EXPECT_EQ(revenue.defaultApp() != nullptr, outcome == DependencyStatus::Available);
        EXPECT_EQ(revenue.dependencyChecks(), 1);
    }
}

TEST(DependencyCheck, ACompletionWhoseOwnerIsGoneIsDropped) {
    MainThreadQueue queue;
    RecordingRevenueAnalytics revenue(queue);
    auto owner = std::make_unique<LifetimeToken>();
    int calls = 0;
    revenue.checkDependencies(owner->watch(), [&](DependencyStatus) { ++calls; });
    revenue.waitForDependencyChecks();
    // The worker has finished by now, so the completion is already queued. This tests that the
    // owner is looked at when the queue is drained, not only when the entry is posted.
    owner.reset();  // the component went with a scene reload before the next frame

    // The entry still runs and is counted, and it makes the default app available. Only the
    // owner's callback is skipped.
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(revenue.defaultApp(), nullptr) << "the service itself is ready all the same";
}

TEST(DependencyCheck, TheServiceMayGoBeforeItsCompletionIsDrained) {
    MainThreadQueue queue;
    LifetimeToken owner;
    int calls = 0;
    {
        // The inner scope destroys the service while its completion may still be in the queue. The
        // drain below then runs that entry without a service, and since the owner is alive the
        // callback must still be called.
        RecordingRevenueAnalytics revenue(queue);
        revenue.checkDependencies(owner.watch(), [&](DependencyStatus) { ++calls; });
    }  // joins its worker
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine

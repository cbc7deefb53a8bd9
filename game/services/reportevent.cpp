/*
 * Sends paired start and finish events to analytics and moves the saved stage counter on. A
 * finished stage is timed, sent and counted, and then checklvlStart restarts the stage clock and
 * announces whatever stage is now stored. Vehicle missions use a second clock, so a mission does
 * not disturb the time of the stage around it. Both kinds fill the same two dictionaries, so each
 * sender writes its own name, and a finish its time, just before sending.
 */
#include "game/services/reportevent.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "game/services/ServiceLookup.hpp"

namespace game {

namespace {
// The stored counter runs from 0, so 0 to 6 are stages to play and 7 means all are finished.
constexpr int kStages = 7;
}

void reportevent::awake() {
    Instance = this;
    checklvlStart();
}

void reportevent::onDestroy() {
    // A reporter created later has already taken Instance over, and destroying the older one must
    // not clear it.
    if (Instance == this) Instance = nullptr;
}

void reportevent::checklvlStart() {
    // Runs at every start of the game, so a stage's finish time counts from the latest start.
    _timeTicksStartLevel = time().time();
    levelLoader.LoadStage();
    if (levelLoader.stage < 0 || levelLoader.stage >= kStages) return;
    // The counter is zero-based and the reported name one-based: a stored 0 is sent as "Stage_1".
    levelstart.set("level_name", "Stage_" + std::to_string(levelLoader.stage + 1));
    reportAnalytics(*this, "level_start", levelstart);
}

int reportevent::secondsSince(double start) const {
    // Whole seconds, truncated: 95.7 s is reported as 95.
    return static_cast<int>(time().time() - start);
}

// Must run before checklvlStart, which resets the clock read here. With 3 stored, reportfinish4
// sends "Stage_4", stores 4 and then starts "Stage_5".
void reportevent::finishStage(int stage) {
    levelfinish.set("time", secondsSince(_timeTicksStartLevel));
    levelfinish.set("level_name", "Stage_" + std::to_string(stage));
    reportAnalytics(*this, "level_finish", levelfinish);
    levelLoader.add(Key::stage, 1);
}

void reportevent::finishStageAndStartNext(int stage) {
    finishStage(stage);
    checklvlStart();
}

void reportevent::reportfinish1() { finishStageAndStartNext(1); }
void reportevent::reportfinish2() { finishStageAndStartNext(2); }
void reportevent::reportfinish3() { finishStageAndStartNext(3); }
void reportevent::reportfinish4() { finishStageAndStartNext(4); }
void reportevent::reportfinish5() { finishStageAndStartNext(5); }
void reportevent::reportfinish6() { finishStageAndStartNext(6); }

void reportevent::reportfinish7() {
    // The last stage is finished from the helicopter exit, which happens again and again.
    levelLoader.LoadStage();
    // A stored 6 passes and becomes 7 through finishStage, so later exits stop here and send
    // nothing.
    if (levelLoader.stage > kStages - 1) return;
    finishStage(kStages);
}

// The missions share one clock, so starting another before the first is finished makes both
// finishes count from the later start.
void reportevent::startMission(const char* name) {
    _timeTicksStartLevel1 = time().time();
    levelstart.set("level_name", name);
    reportAnalytics(*this, "level_start", levelstart);
}

void reportevent::finishMission(const char* name) {
    levelfinish.set("time", secondsSince(_timeTicksStartLevel1));
    levelfinish.set("level_name", name);
    reportAnalytics(*this, "level_finish", levelfinish);
}

void reportevent::reportStartHeli() { startMission("Heli_1"); }
void reportevent::reportfinishHeli() { finishMission("Heli_1"); }
void reportevent::reportStartBoat() { startMission("Boat"); }
void reportevent::reportfinishBoat() { finishMission("Boat"); }
void reportevent::reportStartJetSki() { startMission("JetSki"); }
void reportevent::reportfinishJetSki() { finishMission("JetSki"); }
void reportevent::reportStartPlane() { startMission("Plane"); }
void reportevent::reportfinishPlane() { finishMission("Plane"); }

void reportevent::describe(engine::TypeBuilder<reportevent>& t) {
    t.op("reportfinish1", &reportevent::reportfinish1)
        .op("reportfinish2", &reportevent::reportfinish2)
        .op("reportfinish3", &reportevent::reportfinish3)
        .op("reportfinish4", &reportevent::reportfinish4)
        .op("reportfinish5", &reportevent::reportfinish5)
        .op("reportfinish6", &reportevent::reportfinish6)
        .op("reportfinish7", &reportevent::reportfinish7)
        .op("reportStartHeli", &reportevent::reportStartHeli)
        .op("reportfinishHeli", &reportevent::reportfinishHeli)
        .op("reportStartBoat", &reportevent::reportStartBoat)
        .op("reportfinishBoat", &reportevent::reportfinishBoat)
        .op("reportStartJetSki", &reportevent::reportStartJetSki)
        .op("reportfinishJetSki", &reportevent::reportfinishJetSki)
        .op("reportStartPlane", &reportevent::reportStartPlane)
        .op("reportfinishPlane", &reportevent::reportfinishPlane);
}

}  // namespace game

// The officer's progress reporter: tells the analytics service when each of the seven stages of the main
// progression and each vehicle mission starts and finishes, and keeps the stage counter ("stage").
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/OrderedDict.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class reportevent : public engine::Component {
public:
    // The last reporter created (the officer's); null once it is destroyed.
    inline static reportevent* Instance = nullptr;

    LevelLoader levelLoader{this};
    // Shared with the station level-ups, which write "level_name" into them directly.
    engine::OrderedDict levelstart{{"level_name", "1"}};
    engine::OrderedDict levelfinish{{"level_name", "1"}, {"time", 0}};
    double _timeTicksStartLevel = 0.0;   // game seconds when the current stage was reported started
    double _timeTicksStartLevel1 = 0.0;  // game seconds when the current vehicle mission started

    // "level_finish" for stage N with the whole seconds since the stage started, then "stage" + 1 and
    // "level_start" for the next stored stage. Each names its own stage, whatever "stage" holds.
    void reportfinish1();
    void reportfinish2();
    void reportfinish3();
    void reportfinish4();
    void reportfinish5();
    void reportfinish6();
    // "Stage_7" finished and "stage" + 1, only while "stage" is 6 or less; no next start.
    void reportfinish7();

    // Vehicle missions: "level_start" restarts the mission clock; "level_finish" reports the whole
    // seconds since. "stage" is not touched.
    void reportStartHeli();
    void reportfinishHeli();
    void reportStartBoat();
    void reportfinishBoat();
    void reportStartJetSki();
    void reportfinishJetSki();
    void reportStartPlane();
    void reportfinishPlane();

    // Becomes Instance and reports the stored stage started.
    void awake() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<reportevent>& t);

private:
    // "level_start" for the stored stage 0..6; nothing once all seven are done.
    void checklvlStart();
    void finishStage(int stage);
    void finishStageAndStartNext(int stage);
    void startMission(const char* name);
    void finishMission(const char* name);
    int secondsSince(double start) const;
};

}  // namespace game

// The simulation frame of the real city (content/scenes/city.json), as a new game finds it and grown
// to the full: both districts, every pad's area, the slum, the docks and the apron bought, and every
// traffic vehicle of every group switched on. Their ratio is the cost of the city's growth; both run
// the game's own modules and types on one fixed 60 Hz frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/prefs/PrefsSystem.hpp"
#include "engine/services/RecordingEventAnalytics.hpp"
#include "engine/setup/Modules.hpp"
#include "game/GameTypes.hpp"
#include "game/city/TrafficGroup.hpp"
#include "game/state/LevelLoader.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct City {
    explicit City(bool grown) {
        content.root = PRECINCT_CONTENT_DIR;
        engine::installModules(engine, content);
        game::registerGameTypes(engine.types());
        engine::Prefs& prefs = engine::installPrefs(engine, engine::Prefs::inMemory());
        auto& analytics = engine.own(std::make_unique<engine::RecordingEventAnalytics>());
        engine.provide<engine::EventAnalytics>(&analytics);
        using game::Key;
        if (grown) {
            const std::pair<Key, int> bought[] = {{Key::cityupgrade, 2}, {Key::heavycars, 1}, {Key::extend, 3},
                                                  {Key::extend1, 3}, {Key::slumextend, 2}, {Key::jetskiextend, 1},
                                                  {Key::shipextend, 1}, {Key::planextend, 1}, {Key::rank, 6}};
            for (const auto& [key, value] : bought) prefs.set(game::keyName(key), value);
        }
        engine.scenes().load(1);
        for (int i = 0; i < 10; ++i) engine.frame(kFrame);
        if (grown) {
            // Every car, heavy car and boat group empties its list: all traffic is out at once.
            for (engine::SceneObject* root : engine.scene().roots())
                for (auto* group : root->getComponentsInChildren<game::TrafficGroup>(true))
                    while (group->release()) {}
            for (int i = 0; i < 10; ++i) engine.frame(kFrame);
        }
    }
    engine::LogCapture quiet;  // the city's log lines stay out of the benchmark's output
    engine::Content content;
    engine::Engine engine{7};
};

void BM_CityFrame(benchmark::State& state) {
    City city(state.range(0) == 1);
    for (auto _ : state) city.engine.frame(kFrame);
    state.SetLabel(state.range(0) == 1 ? "grown: everything bought, all traffic out" : "new game");
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

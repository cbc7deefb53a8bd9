// The simulation frame of the grown city with all its street life live at once: every pedestrian group
// shown and walking (districts included), the riot marching, both kidnappers out, every witness and
// suspect in the street. Against the same city with the street life switched off, for the ratio.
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
#include "game/state/LevelLoader.hpp"
#include "game/threats/pplwalk.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Street {
    explicit Street(bool live) {
        content.root = PRECINCT_CONTENT_DIR;
        engine::installModules(engine, content);
        game::registerGameTypes(engine.types());
        engine::Prefs& prefs = engine::installPrefs(engine, engine::Prefs::inMemory());
        auto& analytics = engine.own(std::make_unique<engine::RecordingEventAnalytics>());
        engine.provide<engine::EventAnalytics>(&analytics);
        using game::Key;
        const std::pair<Key, int> bought[] = {{Key::cityupgrade, 2}, {Key::slumextend, 2}, {Key::rank, 2}, {Key::baseunlock, 1}};
        for (const auto& [key, value] : bought) prefs.set(game::keyName(key), value);
        engine.scenes().load(1);
        engine::SceneObject* street = engine.scene().findByPath("/StreetLife");
        for (engine::SceneObject* root : engine.scene().roots())
            for (auto* group : root->getComponentsInChildren<game::pplwalk>(true)) group->robbers = live;
        if (street && live) {
            if (engine::SceneObject* next = engine.scene().findByPath("/StreetLife/Kidnapping/Kidnapper2")) next->setActive(true);
            if (engine::SceneObject* list = engine.scene().findByPath("/StreetLife/Mugging/Witnesses"))
                for (engine::SceneObject* w : list->children()) w->setActive(true);
            if (engine::SceneObject* suspects = engine.scene().findByPath("/StreetLife/Mugging/Suspects"))
                for (engine::SceneObject* s : suspects->children()) s->setActive(true);
        }
        if (street && !live) street->setActive(false);
        for (int i = 0; i < 120; ++i) engine.frame(kFrame);
    }
    engine::LogCapture quiet;
    engine::Content content;
    engine::Engine engine{7};
};

void BM_StreetLifeFrame(benchmark::State& state) {
    Street city(state.range(0) == 1);
    for (auto _ : state) city.engine.frame(kFrame);
    state.SetLabel(state.range(0) == 1 ? "all street life live" : "street life off");
}
BENCHMARK(BM_StreetLifeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

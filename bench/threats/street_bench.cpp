// The simulation frame of the grown city with all its street life live at once: every pedestrian group
// shown and walking (districts included), the riot marching, both kidnappers out, every witness and
// suspect in the street. Against the same city with the street life switched off, for the ratio.
#include <benchmark/benchmark.h>

#include "bench/common/CityScene.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/threats/pplwalk.hpp"

namespace {

using bench::kFrame;
using game::Key;

struct Street : bench::CityScene {
    explicit Street(bool live)
        : CityScene({{Key::cityupgrade, 2}, {Key::slumextend, 2}, {Key::rank, 2}, {Key::baseunlock, 1}}) {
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
        frames(120);
    }
};

void BM_StreetLifeFrame(benchmark::State& state) {
    Street city(state.range(0) == 1);
    for (auto _ : state) city.engine.frame(kFrame);
    state.SetLabel(state.range(0) == 1 ? "all street life live" : "street life off");
}
BENCHMARK(BM_StreetLifeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

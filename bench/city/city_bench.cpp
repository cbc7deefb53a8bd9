// The simulation frame of the real city (content/scenes/city.json), as a new game finds it and grown
// to the full: both districts, every pad's area, the slum, the docks and the apron bought, and every
// traffic vehicle of every group switched on. Their ratio is the cost of the city's growth; both run
// the game's own modules and types on one fixed 60 Hz frame.
#include <benchmark/benchmark.h>

#include "bench/common/CityScene.hpp"

namespace {

using bench::kFrame;
using game::Key;

struct City : bench::CityScene {
    explicit City(bool grown)
        : CityScene(grown ? Saved{{Key::cityupgrade, 2}, {Key::heavycars, 1}, {Key::extend, 3}, {Key::extend1, 3},
                                  {Key::slumextend, 2}, {Key::jetskiextend, 1}, {Key::shipextend, 1}, {Key::planextend, 1},
                                  {Key::rank, 6}}
                          : Saved{}) {
        frames(10);
        if (grown) {
            releaseTraffic();
            frames(10);
        }
    }
};

void BM_CityFrame(benchmark::State& state) {
    City city(state.range(0) == 1);
    for (auto _ : state) city.engine.frame(kFrame);
    state.SetLabel(state.range(0) == 1 ? "grown: everything bought, all traffic out" : "new game");
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

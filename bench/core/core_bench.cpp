// Per-frame cost of the core: N components with an update hook (of one type, and of two types taking
// turns, the worst case for the hook pass's stretches of one type), N components without one, and N
// pending delayed calls (the queue must stay cheap with thousands waiting).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"

namespace {

using namespace engine;

class Ticker : public Component {
public:
    int ticks = 0;
    void update() override { ++ticks; }
    void noop() {}
    static void describe(TypeBuilder<Ticker>& t) { t.op("noop", &Ticker::noop); }
};

class Tocker : public Component {
public:
    int tocks = 0;
    void update() override { ++tocks; }
};

class Idle : public Component {};

void BM_FrameWithUpdateHooks(benchmark::State& state) {
    Engine engine;
    engine.types().add<Ticker>("Ticker");
    for (int i = 0; i < state.range(0); ++i) engine.scene().createObject("o").addComponent<Ticker>();
    engine.frame(0.02f);
    for (auto _ : state) engine.frame(0.02f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdateHooks)->RangeMultiplier(10)->Range(100, 100000);

void BM_FrameWithAlternatingHookTypes(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = engine.scene().createObject("o");
        if (i % 2 == 0) o.addComponent<Ticker>();
        else o.addComponent<Tocker>();
    }
    engine.frame(0.02f);
    for (auto _ : state) engine.frame(0.02f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithAlternatingHookTypes)->RangeMultiplier(10)->Range(100, 100000);

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.scene().createObject("o").addComponent<Idle>();
    engine.frame(0.02f);
    for (auto _ : state) engine.frame(0.02f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithIdleComponents)->RangeMultiplier(10)->Range(100, 100000);

// N calls wait far in the future; each frame one more is scheduled and one due call fires.
void BM_FrameWithPendingDelayedCalls(benchmark::State& state) {
    Engine engine;
    engine.types().add<Ticker>("Ticker");
    Ticker& t = engine.scene().createObject("o").addComponent<Ticker>();
    for (int i = 0; i < state.range(0); ++i) t.invoke("noop", 1.0e6f + static_cast<float>(i));
    engine.frame(0.02f);
    for (auto _ : state) {
        t.invoke("noop", 0.0f);
        engine.frame(0.02f);
    }
    state.counters["pending"] = static_cast<double>(engine.scheduler().pendingCalls());
}
BENCHMARK(BM_FrameWithPendingDelayedCalls)->RangeMultiplier(10)->Range(100, 100000);

}  // namespace

BENCHMARK_MAIN();

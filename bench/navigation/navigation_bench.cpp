// Navigation costs that grow with the city and the crowd: building the mesh of a city of a given
// size, patching it when a district's obstacle appears, and one frame of N agents roaming or chasing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavObstacle.hpp"
#include "engine/navigation/NavSurface.hpp"
#include "engine/navigation/Navigation.hpp"
#include "engine/navigation/NavigationWorld.hpp"

namespace {

using namespace engine;

// A square city `side` metres across: one ground plane, a building per 100 m block with a kiosk or a
// wall beside it, and a raised pavement along one street of each block. 2 km gives 400 blocks.
struct City {
    explicit City(float side, std::uint64_t seed = 3) : engine(seed) {
        installNavigation(engine);
        Scene& s = engine.scene();
        SceneObject& ground = s.createObject("Ground");
        ground.addComponent<NavSurface>().size = {side, 0, side};
        const int blocks = static_cast<int>(side / 100.0f);
        Random& r = engine.random();
        for (int i = 0; i < blocks; ++i)
            for (int j = 0; j < blocks; ++j) {
                const Vec3 centre{-side * 0.5f + 50.0f + 100.0f * static_cast<float>(i), 0,
                                  -side * 0.5f + 50.0f + 100.0f * static_cast<float>(j)};
                // One draw per statement: the order of draws must not depend on the compiler.
                const float width = r.rangeFloat(40.0f, 70.0f);
                const float depth = r.rangeFloat(40.0f, 70.0f);
                const float yaw = r.rangeFloat(0.0f, 30.0f);
                const float kioskZ = r.rangeFloat(-30.0f, 30.0f);
                const float kioskLength = r.rangeFloat(2.0f, 8.0f);
                add<NavObstacle>("Building", centre + Vec3{0, 10, 0}, {width, 20.0f, depth}, yaw);
                add<NavObstacle>("Kiosk", centre + Vec3{-40, 1, kioskZ}, {3, 2, kioskLength}, 0);
                add<NavSurface>("Pavement", centre + Vec3{0, 0.075f, 42}, {80, 0.15f, 4}, 0);
                boxes += 3;
            }
    }

    template <class Box>
    void add(const char* name, Vec3 at, Vec3 size, float yaw) {
        SceneObject& o = engine.scene().createObject(name);
        o.setActive(false);
        o.setPosition(at);
        o.setEulerAngles({0, yaw, 0});
        o.addComponent<Box>().size = size;
        o.setActive(true);
    }

    // A point of the streets, drawn from the run's generator.
    Vec3 street(float side) {
        const float x = engine.random().rangeFloat(-side * 0.45f, side * 0.45f);
        const float z = engine.random().rangeFloat(-side * 0.45f, side * 0.45f);
        Vec3 p;
        engine.get<NavigationWorld>().nearestPoint({x, 0, z}, p, 60.0f);
        return p;
    }

    Engine engine;
    int boxes = 1;
};

// Arguments: city side in metres, build threads (0: the machine's cores, at most 8).
void BM_BuildCityMesh(benchmark::State& state) {
    const float side = static_cast<float>(state.range(0));
    int tiles = 0, boxes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto city = std::make_unique<City>(side);
        city->engine.get<NavigationWorld>().setBuildThreads(static_cast<unsigned>(state.range(1)));
        state.ResumeTiming();
        city->engine.get<NavigationWorld>().build();
        state.PauseTiming();
        tiles = city->engine.get<NavigationWorld>().stats().tiles;
        boxes = city->boxes;
        city.reset();
        state.ResumeTiming();
    }
    state.counters["km2"] = static_cast<double>(side * side) / 1e6;
    state.counters["boxes"] = boxes;
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_BuildCityMesh)
    ->ArgsProduct({{250, 500, 1000, 2000}, {1, 0}})
    ->ArgNames({"side", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// A district's barrier switched on and off in a 1 km city: only the tiles under it are rebuilt.
void BM_ObstacleSwitchedOn(benchmark::State& state) {
    City city(1000.0f);
    SceneObject& barrier = city.engine.scene().createObject("Barrier");
    barrier.setPosition({0, 1, 0});
    barrier.addComponent<NavObstacle>().size = {12, 2, 1};
    NavigationWorld& world = city.engine.get<NavigationWorld>();
    world.build();
    const int before = world.stats().tilesBuilt;
    for (auto _ : state) {
        barrier.setActive(!barrier.activeSelf());
        world.build();
    }
    state.counters["tiles/switch"] =
        static_cast<double>(world.stats().tilesBuilt - before) / static_cast<double>(state.iterations());
    state.counters["tiles"] = world.stats().tiles;
}
BENCHMARK(BM_ObstacleSwitchedOn)->Unit(benchmark::kMillisecond);

// Roams like a criminal: a new street point whenever it gets within a metre of the last one (by
// the transform, as game code measures it).
class Roamer : public Component {
public:
    float side = 500.0f;
    City* city = nullptr;
    NavMeshAgent* agent = nullptr;
    void update() override {
        if (distance(object().position(), agent->destination()) < 1.0f) agent->setDestination(city->street(side));
    }
};

// Chases like a hired officer: re-aims at its quarry every frame.
class Chaser : public Component {
public:
    SceneObject* quarry = nullptr;
    NavMeshAgent* agent = nullptr;
    void update() override { agent->setDestination(quarry->position()); }
};

template <bool chase>
void crowdFrame(benchmark::State& state) {
    const float side = 500.0f;
    City city(side);
    city.engine.get<NavigationWorld>().build();
    const int n = static_cast<int>(state.range(0));
    SceneObject* lastRoamer = nullptr;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = city.engine.scene().createObject("Agent");
        o.setPosition(city.street(side));
        NavMeshAgent& a = o.addComponent<NavMeshAgent>();
        // Every fourth agent chases the roamer made before it; the others roam.
        if (chase && i % 4 == 3 && lastRoamer) {
            Chaser& c = o.addComponent<Chaser>();
            c.agent = &a;
            c.quarry = lastRoamer;
        } else {
            Roamer& r = o.addComponent<Roamer>();
            r.side = side;
            r.city = &city;
            r.agent = &a;
            lastRoamer = &o;
        }
    }
    for (int i = 0; i < 100; ++i) city.engine.frame(0.02f);  // everyone under way
    for (auto _ : state) city.engine.frame(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CrowdFrameRoaming(benchmark::State& state) { crowdFrame<false>(state); }
void BM_CrowdFrameWithChasers(benchmark::State& state) { crowdFrame<true>(state); }
BENCHMARK(BM_CrowdFrameRoaming)->Arg(10)->Arg(50)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdFrameWithChasers)->Arg(10)->Arg(50)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

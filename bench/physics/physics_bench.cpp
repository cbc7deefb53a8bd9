// Cost of a physics step with N dynamic bodies and M trigger volumes, and of the pair tracking alone.
// The bodies rest on a ground box in a grid and are nudged every step, so they stay awake; each trigger
// covers a few bodies. Callbacks reach a listener on every trigger. What to read:
//   BM_Step/N            time per step as N grows with M = N/4 (pairs grow with N): the fitted
//                        complexity should be O(N), not O(N²);
//   BM_StepMorePairs/M   N fixed at 2000, M triggers added (4 pairs each): compare the times for the
//                        cost of an extra pair;
//   BM_DistrictVolume/N  one volume around all N bodies: N trigger pairs from one trigger;
//   BM_PairTracking/P    the engine's own enter/stay/exit bookkeeping for P pairs: items_per_second is
//                        pairs per second, flat while the pairs fit in cache and lower past it.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/bullet/PairTracker.hpp"

namespace {

using namespace engine;

// Pushes its body back and forth, as game code pushes vehicles every step.
class Nudge : public Component {
public:
    Rigidbody* body = nullptr;
    int steps = 0;
    void fixedUpdate() override {
        float dir = (steps++ / 25) % 2 == 0 ? 1.0f : -1.0f;
        body->addForce({dir, 0, 0}, ForceMode::Acceleration);
    }
};

// Listens to a trigger volume, as game components do.
class Listener : public Component {
public:
    long heard = 0;
    void onTriggerEnter(Collider&) override { ++heard; }
    void onTriggerStay(Collider&) override { ++heard; }
    void onTriggerExit(Collider&) override { ++heard; }
};

struct City {
    Engine engine{1};
    PhysicsWorld* world = nullptr;

    City(int bodies, int triggers) {
        installPhysics(engine);
        world = &engine.get<PhysicsWorld>();
        world->setLayerName(9, "Zone");
        world->setLayerName(10, "Ground");
        world->setLayerCollision("Zone", "Ground", false);  // volumes lie on the ground; they need not hear it

        Scene& s = engine.scene();
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(bodies))));
        const float spacing = 1.5f;
        SceneObject& ground = s.createObject("Ground");
        ground.setLayer(10);
        ground.setPosition({side * spacing / 2, -0.5f, side * spacing / 2});
        ground.addComponent<BoxCollider>().size = {side * spacing + 20, 1, side * spacing + 20};

        for (int i = 0; i < bodies; ++i) {
            SceneObject& o = s.createObject("Body");
            o.setPosition({(i % side) * spacing, 0.4f, (i / side) * spacing});
            o.addComponent<SphereCollider>().radius = 0.4f;
            auto& rb = o.addComponent<Rigidbody>();
            o.addComponent<Nudge>().body = &rb;
        }
        // Each volume covers a 2×2 patch of bodies; patches are laid out over the grid in order.
        int patches = side / 2;
        for (int t = 0; t < triggers; ++t) {
            int px = t % std::max(1, patches), pz = (t / std::max(1, patches)) % std::max(1, patches);
            SceneObject& o = s.createObject("Zone");
            o.setLayer(9);
            o.setPosition({(px * 2 + 0.5f) * spacing, 1.0f, (pz * 2 + 0.5f) * spacing});
            auto& c = o.addComponent<BoxCollider>();
            c.size = {2.5f, 2.0f, 2.5f};
            c.isTrigger = true;
            o.addComponent<Listener>();
        }
        // Settle: the first steps build everything and land the bodies.
        for (int i = 0; i < 50; ++i) engine.frame(0.02f);
    }
};

void report(benchmark::State& state, City& city, int bodies) {
    state.counters["bodies"] = bodies;
    state.counters["pairs"] = static_cast<double>(city.world->pairCount());
    state.counters["us_per_pair"] =
        benchmark::Counter(static_cast<double>(city.world->pairCount()) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(bodies);
}

void BM_Step(benchmark::State& state) {
    int bodies = static_cast<int>(state.range(0));
    City city(bodies, bodies / 4);
    for (auto _ : state) city.engine.frame(0.02f);
    report(state, city, bodies);
}
BENCHMARK(BM_Step)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_StepMorePairs(benchmark::State& state) {
    City city(2000, static_cast<int>(state.range(0)));
    for (auto _ : state) city.engine.frame(0.02f);
    report(state, city, 2000);
}
BENCHMARK(BM_StepMorePairs)->Arg(0)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

// One district-sized volume holding all N bodies: N trigger pairs from a single trigger, the shape of
// the game's region volumes. Time per step should grow with N, as the pairs do.
void BM_DistrictVolume(benchmark::State& state) {
    int bodies = static_cast<int>(state.range(0));
    City city(bodies, 0);
    SceneObject& district = city.engine.scene().createObject("District");
    district.setLayer(9);
    district.setPosition({30, 2, 30});
    auto& c = district.addComponent<BoxCollider>();
    c.size = {200, 4, 200};
    c.isTrigger = true;
    district.addComponent<Listener>();
    city.engine.frame(0.02f);
    for (auto _ : state) city.engine.frame(0.02f);
    report(state, city, bodies);
}
BENCHMARK(BM_DistrictVolume)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

// P pairs among P + 1 colliders: one collider touches all others, as a busy volume would; every step
// the pairs stay, and one in eight changes (exits and a new one enters).
void BM_PairTracking(benchmark::State& state) {
    int pairs = static_cast<int>(state.range(0));
    Engine engine{1};
    installPhysics(engine);
    std::vector<Collider*> colliders;
    // Under one root: the scene tears a single root down faster than tens of thousands.
    SceneObject& root = engine.scene().createObject("Colliders");
    for (int i = 0; i <= pairs + pairs / 8; ++i)
        colliders.push_back(&engine.scene().createObject("C", &root).addComponent<SphereCollider>());
    detail::PairTracker tracker;
    int step = 0;
    for (auto _ : state) {
        tracker.beginStep();
        int shift = (step++ % 2) * (pairs / 8);
        for (int i = 0; i < pairs; ++i) {
            detail::Touch t;
            t.a = colliders[0];
            t.b = colliders[1 + (i + shift) % (pairs + pairs / 8)];
            t.trigger = true;
            tracker.touch(t);
        }
        benchmark::DoNotOptimize(tracker.finishStep().size());
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}
BENCHMARK(BM_PairTracking)->RangeMultiplier(4)->Range(256, 65536);

}  // namespace

BENCHMARK_MAIN();

// Per-frame cost of the workloads the engine is compared on against a mainstream engine (the same
// scene and work as that comparison, so the project measures itself without the peer):
//   - N scripted objects, each moving towards a random target in a 100 x 100 m square at 5 m/s and
//     picking a new one within 0.5 m;
//   - M rigid spheres (radius 0.5, mass 1, damping 0.1) dropped from 1..6 m onto a 400 x 400 m ground,
//     and for every fourth one a trigger sphere of radius 2 where it starts, counting bodies in and out.
// Each iteration builds the scene, runs 60 frames of warm-up, then times 600 frames of 1/60 s (physics
// at 50 Hz): the time reported is per frame, averaged over the 600, as the comparison reports it.
// Compare the scripted rows for the per-object cost of an update hook, BodiesAndTriggers/500 against
// /2000 for how the step grows as the ground gets crowded (bodies keep knocking each other awake).
#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace {

using namespace engine;

constexpr int kWarmUpFrames = 60;
constexpr int kTimedFrames = 600;
constexpr float kFrame = 1.0f / 60.0f;

class Mover : public Component {
public:
    Vec3 target;
    void update() override {
        Vec3 p = moveTowards(object().localPosition(), target, 5.0f * time().deltaTime());
        object().setLocalPosition(p);
        if (distance(p, target) < 0.5f) target = {random().value() * 100.0f - 50.0f, 0.0f, random().value() * 100.0f - 50.0f};
    }
};

class Counter : public Component {
public:
    int inside = 0;
    void onTriggerEnter(Collider& other) override { inside += other.isTrigger ? 0 : 1; }
    void onTriggerExit(Collider& other) override { inside -= other.isTrigger ? 0 : 1; }
};

struct World {
    Engine engine{42};

    World(int nodes, int bodies) {
        installPhysics(engine);
        Scene& scene = engine.scene();
        Random& rnd = engine.random();
        auto inSquare = [&rnd] { return rnd.value() * 100.0f - 50.0f; };
        for (int i = 0; i < nodes; ++i) {
            SceneObject& o = scene.createObject("Mover");
            o.setLocalPosition({inSquare(), 0.0f, inSquare()});
            o.addComponent<Mover>();
        }
        SceneObject& ground = scene.createObject("Ground");
        ground.setPosition({0.0f, -1.0f, 0.0f});
        ground.addComponent<BoxCollider>().size = {400.0f, 2.0f, 400.0f};
        for (int i = 0; i < bodies; ++i) {
            SceneObject& b = scene.createObject("Body");
            float x = inSquare();
            float y = 1.0f + rnd.value() * 5.0f;
            Vec3 at{x, y, inSquare()};
            b.setPosition(at);
            b.addComponent<SphereCollider>().radius = 0.5f;
            Rigidbody& rb = b.addComponent<Rigidbody>();
            rb.drag = 0.1f;
            rb.angularDrag = 0.1f;
            if (i % 4 == 0) {
                SceneObject& a = scene.createObject("Area");
                a.setPosition(at);
                auto& c = a.addComponent<SphereCollider>();
                c.radius = 2.0f;
                c.isTrigger = true;
                a.addComponent<Counter>();
            }
        }
        for (int i = 0; i < kWarmUpFrames; ++i) engine.frame(kFrame);
    }
};

void run(benchmark::State& state, int nodes, int bodies) {
    for (auto _ : state) {
        World world(nodes, bodies);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimedFrames; ++i) world.engine.frame(kFrame);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / kTimedFrames);
    }
    state.counters["nodes"] = nodes;
    state.counters["bodies"] = bodies;
}

void BM_ScriptedObjects(benchmark::State& state) { run(state, static_cast<int>(state.range(0)), 0); }
BENCHMARK(BM_ScriptedObjects)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

void BM_BodiesAndTriggers(benchmark::State& state) { run(state, 0, static_cast<int>(state.range(0))); }
BENCHMARK(BM_BodiesAndTriggers)->Arg(500)->Arg(2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

void BM_ScriptedObjectsAndBodies(benchmark::State& state) { run(state, 1000, static_cast<int>(state.range(0))); }
BENCHMARK(BM_ScriptedObjectsAndBodies)->Arg(500)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

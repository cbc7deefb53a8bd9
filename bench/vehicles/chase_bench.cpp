// A street chase in the real city (content/scenes/city.json) at city level 2: the officer in the police
// car beside the heavy cars, whose turrets aim and fire at it, while every fleeing car of both regions
// drives its waypoints; against the same city with the traffic still parked and the officer on foot.
// Their ratio is what the chase costs a frame.
#include <benchmark/benchmark.h>

#include "bench/common/CityScene.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/policemain.hpp"
#include "game/vehicles/carchaseai.hpp"

namespace {

using bench::kFrame;
using game::Key;

struct Chase : bench::CityScene {
    // The car is there at rank 4; the traffic waits.
    explicit Chase(bool chasing) : CityScene({{Key::cityupgrade, 2}, {Key::rank, 4}}) {
        frames(10);
        if (!chasing) return;
        releaseTraffic();
        engine::SceneObject* heavy = nullptr;
        for (engine::SceneObject* root : engine.scene().roots())
            for (auto* car : root->getComponentsInChildren<game::carchaseai>(true))
                if (car->heavy && !heavy) heavy = &car->object();
        engine::SceneObject* officer = engine.findWithTag("police");
        auto* cop = officer ? officer->getComponent<game::policemain>() : nullptr;
        if (cop && cop->car && heavy) {
            game::VehicleMode::board(*cop, game::Vehicle::Car);
            auto* body = cop->car->getComponent<engine::Rigidbody>();
            body->isKinematic = false;
            body->setPosition(heavy->position() + engine::Vec3{0.0f, 0.0f, -9.0f});
        }
        frames(10);
    }
};

void BM_ChaseFrame(benchmark::State& state) {
    Chase chase(state.range(0) == 1);
    for (auto _ : state) chase.engine.frame(kFrame);
    state.SetLabel(state.range(0) == 1 ? "chase: all traffic driving, heavy cars firing at the car" : "traffic parked");
}
BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

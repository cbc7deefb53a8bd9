// A street chase in the real city (content/scenes/city.json) at city level 2: the officer in the police
// car beside the heavy cars, whose turrets aim and fire at it, while every fleeing car of both regions
// drives its waypoints; against the same city with the traffic still parked and the officer on foot.
// Their ratio is what the chase costs a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PrefsSystem.hpp"
#include "engine/services/RecordingEventAnalytics.hpp"
#include "engine/setup/Modules.hpp"
#include "game/GameTypes.hpp"
#include "game/city/TrafficGroup.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/policemain.hpp"
#include "game/state/LevelLoader.hpp"
#include "game/vehicles/carchaseai.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Chase {
    explicit Chase(bool chasing) {
        content.root = PRECINCT_CONTENT_DIR;
        engine::installModules(engine, content);
        game::registerGameTypes(engine.types());
        engine::Prefs& prefs = engine::installPrefs(engine, engine::Prefs::inMemory());
        auto& analytics = engine.own(std::make_unique<engine::RecordingEventAnalytics>());
        engine.provide<engine::EventAnalytics>(&analytics);
        prefs.set(game::keyName(game::Key::cityupgrade), 2);
        prefs.set(game::keyName(game::Key::rank), 4);  // the car is there; the traffic waits
        engine.scenes().load(1);
        for (int i = 0; i < 10; ++i) engine.frame(kFrame);
        if (!chasing) return;
        engine::SceneObject* heavy = nullptr;
        for (engine::SceneObject* root : engine.scene().roots()) {
            for (auto* group : root->getComponentsInChildren<game::TrafficGroup>(true))
                while (group->release()) {}
            for (auto* car : root->getComponentsInChildren<game::carchaseai>(true))
                if (car->heavy && !heavy) heavy = &car->object();
        }
        engine::SceneObject* officer = engine.findWithTag("police");
        auto* cop = officer ? officer->getComponent<game::policemain>() : nullptr;
        if (cop && cop->car && heavy) {
            game::VehicleMode::board(*cop, game::Vehicle::Car);
            auto* body = cop->car->getComponent<engine::Rigidbody>();
            body->isKinematic = false;
            body->setPosition(heavy->position() + engine::Vec3{0.0f, 0.0f, -9.0f});
        }
        for (int i = 0; i < 10; ++i) engine.frame(kFrame);
    }
    engine::LogCapture quiet;  // the city's log lines stay out of the benchmark's output
    engine::Content content;
    engine::Engine engine{7};
};

void BM_ChaseFrame(benchmark::State& state) {
    Chase chase(state.range(0) == 1);
    for (auto _ : state) chase.engine.frame(kFrame);
    state.SetLabel(state.range(0) == 1 ? "chase: all traffic driving, heavy cars firing at the car" : "traffic parked");
}
BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

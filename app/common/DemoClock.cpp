/*
 * Logs a tick that books its own next call, beside a countdown routine that waits on its own
 * timing.
 */
#include "app/common/DemoClock.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace app {

void DemoClock::start() {
    engine::log::info(label + ": started on " + object().path());
    invoke("tick", interval);
    startRoutine(countdown());
}

void DemoClock::tick() {
    ++ticks;
    engine::log::info(label + ": tick " + std::to_string(ticks));
    invoke("tick", interval);
}

void DemoClock::ring() { engine::log::info(label + ": ring"); }

engine::Routine DemoClock::countdown() {
    // From 3 it logs 3, 2 and 1 half a second apart, then go; zero or less goes straight to go.
    for (int i = countdownFrom; i > 0; --i) {
        engine::log::info(label + ": " + std::to_string(i));
        co_await engine::wait(0.5f);
    }
    engine::log::info(label + ": go");
}

void registerDemoTypes(engine::TypeRegistry& types) { types.add<DemoClock>("DemoClock"); }

}  // namespace app

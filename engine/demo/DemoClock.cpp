/*
 * Logs a repeating tick and a countdown side by side; start() sets both going and neither waits
 * for the other.
 */
#include "engine/demo/DemoClock.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

void DemoClock::start() {
    log::info(label + ": started on " + object().path());
    invoke("tick", interval);
    startRoutine(countdown());
}

void DemoClock::tick() {
    ++ticks;
    log::info(label + ": tick " + std::to_string(ticks));
    // Each tick schedules the next; the string must match the op name in describe().
    invoke("tick", interval);
}

void DemoClock::ring() { log::info(label + ": ring"); }

Routine DemoClock::countdown() {
    // From 3 it logs 3, 2, 1, half a second apart; from 0 it goes straight to the last line.
    for (int i = countdownFrom; i > 0; --i) {
        log::info(label + ": " + std::to_string(i));
        co_await wait(0.5f);
    }
    log::info(label + ": go");
}

void registerDemoTypes(TypeRegistry& types) { types.add<DemoClock>("DemoClock"); }

}  // namespace engine

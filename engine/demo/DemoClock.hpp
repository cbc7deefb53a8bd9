// The demo scene's one component (content/scenes/demo.json): shows the engine's frame loop at work with
// a repeating delayed call, a timed routine and a line logged at each step, so a headless run prints
// something a person can follow. It belongs to no game; the engine's modules register it.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {

class DemoClock : public Component {
public:
    float interval = 1.0f;  // seconds between ticks
    int countdownFrom = 3;
    std::string label = "demo";

    int ticks = 0;

    void start() override;
    void tick();
    void ring();

    static void describe(TypeBuilder<DemoClock>& t) {
        t.field("interval", &DemoClock::interval, {.min = 0, .unit = "seconds"})
            .field("countdownFrom", &DemoClock::countdownFrom, {.min = 0})
            .field("label", &DemoClock::label)
            .field("ticks", &DemoClock::ticks)
            .op("tick", &DemoClock::tick)
            .op("ring", &DemoClock::ring);
    }

private:
    Routine countdown();
};

void registerDemoTypes(TypeRegistry& types);

}  // namespace engine

// The demo scene's one component: shows the frame loop at work with a repeating delayed call, a timed
// routine and a line logged at each step, so a headless run prints something a person can follow.
#pragma once

#include <string>

#include "engine/core/TypeRegistry.hpp"

namespace app {

class DemoClock : public engine::Component {
public:
    float interval = 1.0f;  // seconds between ticks
    int countdownFrom = 3;
    std::string label = "demo";

    int ticks = 0;

    void start() override;
    void tick();
    void ring();

    static void describe(engine::TypeBuilder<DemoClock>& t) {
        t.field("interval", &DemoClock::interval)
            .field("countdownFrom", &DemoClock::countdownFrom)
            .field("label", &DemoClock::label)
            .field("ticks", &DemoClock::ticks)
            .op("tick", &DemoClock::tick)
            .op("ring", &DemoClock::ring);
    }

private:
    engine::Routine countdown();
};

void registerDemoTypes(engine::TypeRegistry& types);

}  // namespace app

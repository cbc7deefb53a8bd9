// The two switches that follow the first district line on their first frame: `extenddeactive`
// switches its own object off, and `extendeactivation` switches on everything below its object, once
// that many pads of the line ("extend") are bought. An `extendeactivation` inside pad n's area keeps
// pad n + 1 away until pad n is bought, so the line is bought in order.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class extenddeactive : public engine::Component {
public:
    LevelLoader levelLoader{this};
    int deactivate = 0;  // designer value: pads of the first line bought

    void deactivateon();
    void start() override;

    static void describe(engine::TypeBuilder<extenddeactive>& t) {
        t.field("deactivate", &extenddeactive::deactivate, {.unit = "pads bought"})
            .op("deactivateon", &extenddeactive::deactivateon);
    }
};

class extendeactivation : public engine::Component {
public:
    LevelLoader levelLoader{this};
    int activate = 0;  // designer value: pads of the first line bought

    void activateon();
    void start() override;

    static void describe(engine::TypeBuilder<extendeactivation>& t) {
        t.field("activate", &extendeactivation::activate, {.unit = "pads bought"})
            .op("activateon", &extendeactivation::activateon);
    }
};

}  // namespace game

// The first station's floor zone: entering shows its first panel (fpanel; the station's first level-up
// switches it off, the next entry shows it again), leaving hides both panels.
#pragma once

#include "game/station/StationZone.hpp"

namespace game {

class blockbase1 : public StationZone {
public:
    blockbase1() : StationZone(true) {}

    static void describe(engine::TypeBuilder<blockbase1>& t) {
        t.field("mainpanel", &blockbase1::mainpanel).field("fpanel", &blockbase1::fpanel);
    }
};

}  // namespace game

// The third station's hiring panel: three officer and two gunman slots, opened by station levels 1 to 3.
// Short of money, its level button offers a video that grants the station's next level.
#pragma once

#include "game/station/StationPanel.hpp"

namespace game {

class baseup2 : public StationPanel {
public:
    baseup2();

    static void describe(engine::TypeBuilder<baseup2>& t);
};

}  // namespace game

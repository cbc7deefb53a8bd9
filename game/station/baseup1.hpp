// The second station's hiring panel: two officer and two gunman slots, opened by station levels 1 to 3.
#pragma once

#include "game/station/StationPanel.hpp"

namespace game {

class baseup1 : public StationPanel {
public:
    baseup1();

    static void describe(engine::TypeBuilder<baseup1>& t);
};

}  // namespace game

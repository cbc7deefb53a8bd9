// The first station's hiring panel: four officer and two gunman slots, opened by station levels 1 to 4.
// Its first officer is hired for money only; later steps of his may be granted by a video.
#pragma once

#include "game/station/StationPanel.hpp"

namespace game {

class baseup : public StationPanel {
public:
    baseup();

    static void describe(engine::TypeBuilder<baseup>& t);
};

}  // namespace game

// The start scene's way into the city: one operation, bound to the "tap to play" button.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace game {

class loadfuckingscene : public engine::Component {
public:
    // Loads the game scene (build index 1) in place of the current one, at the end of this frame.
    void loadon();

    static void describe(engine::TypeBuilder<loadfuckingscene>& t) { t.op("loadon", &loadfuckingscene::loadon); }
};

}  // namespace game

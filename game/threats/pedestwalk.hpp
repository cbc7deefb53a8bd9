// A pedestrian walking its loop of street points; a kidnapper's carry stops it, and a criminal who
// held it hostage sets it walking when he falls.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/common/StreetLife.hpp"

namespace game {

class pedestwalk : public engine::Component, public Pedestrian {
public:
    // ---- Designer values -------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> points;  // the loop, walked in order
    float speed = 1.5f;                                    // units per second
    std::string anim1;  // the walking controller a freed hostage is given ("" keeps its own)

    // ---- State -------------------------------------------------------------------------------------
    int i = 0;               // the point walked to
    bool kidnapped = false;  // carried off: walking stops

    void setWalking(bool on) override;

    void fixedUpdate() override;

    static void describe(engine::TypeBuilder<pedestwalk>& t);
};

}  // namespace game

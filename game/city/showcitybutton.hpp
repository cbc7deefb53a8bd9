// The main city button zone, a trigger volume in the street: while the officer stands in it, the
// city hub's buttons he has unlocked are on screen (city upgrade below city level 2, helicopter 1
// unless its flight was a video's, the car shop).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class showcitybutton : public engine::Component {
public:
    LevelLoader levelLoader{this};

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game

// Helicopter 2's button zone: while the officer stands in it, helicopter 2's launch button (unless
// its flight was a video's) and the car-shop button, once unlocked, are on screen.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class showcitybutton1 : public engine::Component {
public:
    LevelLoader levelLoader{this};

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game

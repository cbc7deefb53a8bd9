// A marker tile on the street: it blinks between two looks until the officer steps on it, or is
// finished from the start once the player's rank is above its unlock rank.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class pave : public engine::Component {
public:
    static constexpr float kFlipAfter = 0.3f;  // seconds between the two targets of the blink
    static constexpr float kBlendRate = 10.0f; // fraction per second towards the target look

    LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    bool shimmer = false;  // set: the tile does not blink
    std::string m1, m2;    // the two looks (materials); m1 is also the final one
    int unlockrank = 0;    // rank above which the tile starts finished

    // ---- State -------------------------------------------------------------------------------------
    bool go = false;   // blending towards m1, else m2
    bool one = false;  // a flip is scheduled

    void reverse();
    void Loadrank() { levelLoader.load(Key::rank); }

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<pave>& t);

private:
    void finish();
};

}  // namespace game

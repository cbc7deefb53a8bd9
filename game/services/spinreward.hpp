// The reward wheel: a pointer turns over eight prize sectors; the player fires, the pointer stops on one,
// two or three times a random base sum, and a rewarded video pays that prize.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Text;
}

namespace game {

class spinreward : public engine::Component {
public:
    // Designer values.
    engine::Ref<engine::SceneObject> gun;  // the turning pointer; its child 0 is the projectile
    engine::Ref<engine::Text> moneyamount;  // the prize under the pointer, "$" and the amount
    engine::Ref<engine::Text> moneyearned;  // the base sum, "$" and moneynum
    float turnSpeed = 400.0f;        // degrees per second, the angle falling
    float projectileSpeed = 200.0f;  // local units per second
    float projectileStopX = 180.0f;  // local x where the projectile stops

    LevelLoader levelLoader{this};
    bool rot = false;     // the projectile is in flight
    bool end = false;     // stopped after a shot: the prize is fixed until it is paid
    int moneynum = 0;     // base sum, 350..549, drawn once per life of the panel
    int rewarded = 0;     // the prize under the pointer
    engine::Vec3 fpos;    // the projectile's local start position

    // Fire button: the pointer stops and the projectile flies; once it arrives the video is offered.
    void shoot();
    // Close button: ignored while the projectile flies; otherwise cancels a video offer still to come,
    // hides the panel and asks for an interstitial. A stopped wheel keeps its prize for the next shot.
    void close();
    // Shows the panel (a HUD button opens the wheel with it).
    void open();

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<spinreward>& t);

private:
    // "Reward-Spin" video paying givemoney; the delayed call "showad".
    void showad();
    // The video's reward: adds the prize to "money", hides the panel and resets the wheel.
    void givemoney();
    void pickPrize(float angle);
    // Moves the projectile (gun's child 0) and its UI rectangle, if it has one.
    void placeProjectile(const engine::Vec3& local);

    engine::LifetimeToken lifetime_;
};

// The prize multiple (1, 2 or 3 times the base sum) of a pointer angle in degrees, 0 in the gaps
// (0..8 and 55..60) and on the exact bounds, which belong to no sector.
int spinPrizeMultiple(float angle);

}  // namespace game

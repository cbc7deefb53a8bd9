// A reward pad in the street: while the officer stands on it, its canvas offers a rewarded video.
// The button the scene binds decides the reward: a SWAT gunman who walks off to fight the gang, 500
// money (again 45 s later, or once only), or the minigun.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "game/common/Combat.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class swatenable : public engine::Component, public SwatDispatch {
public:
    static constexpr int kMoneyReward = 500;
    static constexpr float kMoneyAgain = 45.0f;  // seconds until the repeating money offer reopens

    LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> canv;  // the offer canvas with its button

    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> player;  // the officer, once he stepped on the pad

    // The offers, each bound to the canvas's button in the scene: a rewarded video with its placement.
    void swatgo();
    void moneygo();
    void moneygo2();
    void minigungo();
    // Their rewards.
    void swatgo1();
    void moneygo1();
    void moneygo3();
    void minigungo1();
    // The delayed call "moneyenab": the repeating money offer reopens.
    void moneyenab();
    void LoadMoney() { levelLoader.LoadMoney(); }
    void SaveMoney() { levelLoader.SaveMoney(); }

    // The offer has been taken: the pad's SWAT gunman fights from then on.
    bool inmove() const override { return inmove_; }

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<swatenable>& t);

private:
    void offer(const char* placement, void (swatenable::*reward)());
    bool isOfficer(const engine::Collider& other) const;

    bool inmove_ = false;  // "inmove": the offer is taken, the canvas no longer opens
    engine::LifetimeToken lifetime_;  // drops a reward that arrives after the pad is gone
};

}  // namespace game

// The dog's adoption spot, open from rank 5 until a dog is adopted: standing on it shows the offer,
// whose button plays a rewarded video; a video watched to the end adopts the dog, which appears here.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class dogunlock : public engine::Component {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> canv;     // the adoption offer, its button bound to adopt
    engine::Ref<engine::SceneObject> realdog;  // the dog, placed here and shown on adoption

    // The offer's button: a rewarded video under "RW-DOG", adopt1 its reward.
    void adopt();
    // The reward: "dog" + 1, the spot closes and the dog appears on it.
    void adopt1();
    void Loadrank() { levelLoader.load(Key::rank); }
    void LoadDog() { levelLoader.LoadDog(); }

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<dogunlock>& t);

private:
    engine::LifetimeToken lifetime_;  // drops a reward that arrives after the spot is gone
};

}  // namespace game

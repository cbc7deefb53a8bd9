// A money bill lying at the prison: when the officer walks into it, it flies to him, and on reaching
// him it pays 20 and goes back, hidden, to where it lay (something may show it again).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class MoneyAttract : public engine::Component {
public:
    game::LevelLoader levelLoader{this};

    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> player;  // the officer, once he touched it
    bool go = false;                          // flying to him
    engine::Vec3 fpos;                        // where it lies, in its parent's space

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<MoneyAttract>& t);
};

}  // namespace game

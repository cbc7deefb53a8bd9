// The officer's dog, once adopted: it runs after him when he is far, walks when he is near and sits
// by him when he stops.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
class SceneObject;
}  // namespace engine

namespace game {

class dog : public engine::Component {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> player;  // the officer

    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    bool move = false;  // following him

    void LoadDog() { levelLoader.LoadDog(); }

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<dog>& t);
};

}  // namespace game

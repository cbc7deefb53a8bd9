// A robber's run between shops: he walks to a random shop, vanishes inside it for 3 s, comes out
// grinning and makes for another one, until he is arrested.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {
class NavMeshAgent;
class ParticleEffect;
class Renderer;
class SceneObject;
}  // namespace engine

namespace game {

class thief;

class thiefrunner : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> robpoints;  // the shops; the first four are used
    std::vector<engine::Ref<engine::Renderer>> thief;         // his looks, hidden while he is inside a shop
    engine::Ref<engine::ParticleEffect> grin;       // played as he leaves a shop

    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::SceneObject> target;  // the shop he is heading for
    bool robbing = false;                   // inside a shop

    // 3 s after entering a shop: shows him again exactly at the shop and sends him to a random one
    // (possibly the same). Does nothing once he has been arrested.
    void checkagain();

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<thiefrunner>& t);

private:
    bool arrested() const;
    void standdown();
    void pickshop();
    void show(bool on);

    engine::Ref<game::thief> criminal_;  // the arrest ends the run
    bool warnedPoints_ = false;
};

}  // namespace game

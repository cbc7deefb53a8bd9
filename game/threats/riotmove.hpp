// A rioter marching a loop through the streets. Within 4 units of the officer it turns on him and
// swings; one baton or taser blow knocks it down, which pays money, drops pickups and shows an ad,
// and a few seconds later the body shrinks away for good.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/common/Strikeable.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Image;
class ParticleEffect;
}  // namespace engine

namespace game {

class riotmove : public engine::Component, public Strikeable {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> targets;  // the march route, looped
    engine::Ref<engine::SceneObject> police;                // the officer
    engine::Ref<engine::Image> health;                      // 1 full; its parent is the health bar
    std::vector<engine::Ref<engine::SceneObject>> money;    // bills (moneydrop) that burst out as it falls
    engine::Ref<engine::ParticleEffect> angry;              // played at each route point, optional

    // ---- State -------------------------------------------------------------------------------------
    int i = 0;             // the route point marched to
    bool infight = false;  // the officer is within 4 units
    bool dead = false;     // knocked down
    bool deadon = false;   // shrinking away

    // The officer's blow lands: one empties the health.
    void gethit();
    void strike() override { gethit(); }
    // The "hit" clip's blow: hurts the officer only if he is still within reach.
    void damage();
    void offg();
    void offh();

    void fixedUpdate() override;
    void update() override;
    void onCollisionStay(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<riotmove>& t);

private:
    void turntowards(const engine::Vec3& point, float factor);
    engine::Vec3 pointAt(int k) const;
    void push();
    void fall();
};

}  // namespace game

// The safety meter of the police car: the officer's district meter while he drives, evaluated on
// every stay in a district volume, brighter light, no jitter. Unset, the officer is the object tagged
// "police" and the display his own meter's.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Image;
class Light;
class ParticleEffect;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class policemain;

class carsafetyalarm : public engine::Component {
public:
    static constexpr float kBright = 1.0f;  // light intensity while normal or safe

    LevelLoader levelLoader{this};

    // ---- Scene references ------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> police;  // the officer
    engine::Ref<engine::Image> safetyalarmi;
    engine::Ref<engine::Text> safetytext;
    engine::Ref<engine::ParticleEffect> rain;
    engine::Ref<engine::Light> light;

    // ---- State -------------------------------------------------------------------------------------
    float value = 0.0f;
    bool one = false, one1 = false;

    void start() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<carsafetyalarm>& t);

private:
    engine::Ref<policemain> policemain_;
};

}  // namespace game

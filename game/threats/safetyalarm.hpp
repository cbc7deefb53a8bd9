// The officer's district safety meter: while he stands in one of the three districts, its bar, word,
// colour, the rain and the light tell how safe the district is (its station level, the rank, the
// helicopter alert). It also remembers the district he was last in (his next start point), turns the
// camera once towards the next district pad he can afford, counts and fills the star progress towards
// a star level (which unlocks district pads), and moves the camera out to the city view and back.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/common/DistrictAlarm.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Image;
class Light;
class ParticleEffect;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class cameramovement;
class cityupgrade;
class extend;
class extend1;
class policemain;

class safetyalarm : public engine::Component, public DistrictAlarm {
public:
    static constexpr float kJitter = 0.1f;          // the meter's target wanders this much either way
    static constexpr float kJitterEvery = 0.5f;     // seconds
    static constexpr float kCountStep = 0.2f;       // seconds per star counted
    static constexpr float kFillRate = 0.5f;        // of the star bar per second
    static constexpr float kHintFor = 3.5f;         // seconds the camera shows a pad
    static constexpr float kBright = 0.9f;          // light intensity while normal or safe
    static constexpr float kStarGrowth = 1.2f;      // each star target is the last one times this

    LevelLoader levelLoader{this};

    // ---- Scene references ------------------------------------------------------------------------
    engine::Ref<engine::Image> safetyalarmi;   // the safety meter (fill bar)
    engine::Ref<engine::Text> safetytext;      // the safety word
    engine::Ref<engine::ParticleEffect> rain;
    engine::Ref<engine::Light> light;
    engine::Ref<engine::Text> starprog, starlevel;  // "count/target" and the star level
    engine::Ref<engine::Image> starlevelfill;       // the star progress bar
    engine::Ref<game::extend> extend;  // the first and second district pads
    engine::Ref<game::extend1> extend1;

    // ---- Designer values -------------------------------------------------------------------------
    float shootTime = 3.0f;  // seconds between two evaluations of the district volumes

    // ---- State -------------------------------------------------------------------------------------
    float random = 0.0f;     // jitter added to the meter's target
    float value = 0.0f;      // the meter's target fill
    bool one = false;        // rain and dim light on
    bool one1 = false;       // the helicopter alert has been shown
    bool one2 = false;       // the next-district camera hint has been given
    float shootDelta = 0.0f;
    bool onstar = false, onfill = false;  // the star count or fill is running
    int tempcur = 0;         // the star count shown last
    int tempprog = 0;        // the star target the fill bar was last reset for
    float progmult = 0.0f;   // the last computed next target
    bool test = false;       // a criminal group was cleared since the scene started

    // Star progress: counts up from the last shown count to the stored one (levelling up on the way),
    // and fills the bar towards it. Each does nothing while it is already running.
    void startstarcount();
    void startfill();
    // The city view and back to the street.
    void cameraout();
    void camerain() override;
    void offcam();
    void groupcleared() override { test = true; }

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<safetyalarm>& t);

private:
    engine::Routine DoCheck();
    engine::Routine Dostarcount();
    engine::Routine Dostarfill();
    void checkstar();
    void levelUp(int counted);
    void evaluate(const engine::SceneObject& volume);
    void hint();
    void showCityButtons(bool on);
    cameramovement* camera() const;

    engine::Ref<policemain> officer_;
    engine::Ref<cityupgrade> hub_;
};

}  // namespace game

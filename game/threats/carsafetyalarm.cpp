/*
 * Shows the district safety meter while the officer is driving. start finds the officer and
 * borrows his display, onTriggerStay sets the state from the volume the car is in, and update
 * moves the bar towards it. Both do nothing on foot.
 */
#include "game/threats/carsafetyalarm.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/player/policemain.hpp"
#include "game/threats/SafetyMeter.hpp"
#include "game/threats/safetyalarm.hpp"

namespace game {

void carsafetyalarm::describe(engine::TypeBuilder<carsafetyalarm>& t) {
    t.field("police", &carsafetyalarm::police).field("safetyalarmi", &carsafetyalarm::safetyalarmi)
        .field("safetytext", &carsafetyalarm::safetytext).field("rain", &carsafetyalarm::rain)
        .field("light", &carsafetyalarm::light)
        .state("value", &carsafetyalarm::value).state("one", &carsafetyalarm::one).state("one1", &carsafetyalarm::one1);
}

void carsafetyalarm::start() {
    // The car is a prefab, which cannot name the officer or his display: unset, they are his.
    if (!police) police = engine().findWithTag("police");
    // Without an officer policemain_ is not set, and the other two methods return early.
    if (!police) return;
    policemain_ = police->getComponent<policemain>();
    // Only unset references are filled in, so anything assigned to the car itself wins.
    if (const auto* own = police->getComponent<safetyalarm>()) {
        if (!safetyalarmi) safetyalarmi = own->safetyalarmi;
        if (!safetytext) safetytext = own->safetytext;
        if (!rain) rain = own->rain;
        if (!light) light = own->light;
    }
}

void carsafetyalarm::update() {
    if (!policemain_ || !policemain_->cardrive()) return;
    // The meter is a temporary that holds references to value, one and one1, so the state lives in
    // this component between calls. follow touches only the bar, so the rest can be null.
    SafetyMeter{safetyalarmi, nullptr, nullptr, nullptr, value, one, one1}.follow(value, time().deltaTime());
}

void carsafetyalarm::onTriggerStay(engine::Collider& other) {
    if (!policemain_ || !policemain_->cardrive()) return;
    SafetyMeter{safetyalarmi, safetytext, rain, light, value, one, one1}.district(other.object(), levelLoader, kBright,
                                                                               /*alertBlocks=*/false);
}

}  // namespace game

/*
 * The first touch by the officer parks the mugshot above the witness and reveals the suspect;
 * after a short delay mugstart shows the picture and update slides it home.
 */
#include "game/threats/witness.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/common/Show.hpp"

namespace game {

namespace {

constexpr float kMugRise = 2.0f;     // units above the witness the mugshot starts from
constexpr float kMugSpeed = 10.0f;   // units per second home
constexpr float kMugDelay = 0.25f;   // seconds

}  // namespace

void witness::describe(engine::TypeBuilder<witness>& t) {
    t.field("mugshot", &witness::mugshot).field("suspect", &witness::suspect);
    t.state("fposmug", &witness::fposmug).state("muggo", &witness::muggo).state("one", &witness::one);
    t.op("mugstart", &witness::mugstart);
}

void witness::onTriggerEnter(engine::Collider& other) {
    if (one || other.isTrigger || !other.object().compareTag("police")) return;
    if (mugshot) {
        // Home is read before the picture is moved, or it would fly to the raised point. It is
        // local, while the raised start is set in world space.
        fposmug = mugshot->localPosition();
        mugshot->setPosition(object().position() + kMugRise * engine::Vec3::up());
    }
    invoke("mugstart", kMugDelay);
    show(suspect, true);
    one = true;
}

void witness::mugstart() {
    show(mugshot, true);
    muggo = true;
}

void witness::update() {
    if (!muggo || !mugshot) return;
    const engine::Vec3 at = engine::moveTowards(mugshot->localPosition(), fposmug, kMugSpeed * time().deltaTime());
    mugshot->setLocalPosition(at);
    // moveTowards stops exactly on its target, so this equality is reached and ends the flight.
    if (at == fposmug) muggo = false;
}

}  // namespace game

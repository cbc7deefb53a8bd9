/*
 * Blinks a tile by blending its material towards m1 or m2 while a delayed reverse() swaps the
 * target, until a touch by the police or a high enough rank finishes it.
 */
#include "game/vehicles/pave.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/Renderer.hpp"

namespace game {

void pave::describe(engine::TypeBuilder<pave>& t) {
    t.field("shimmer", &pave::shimmer).field("m1", &pave::m1).field("m2", &pave::m2)
        .field("unlockrank", &pave::unlockrank).state("go", &pave::go).state("one", &pave::one)
        .op("reverse", &pave::reverse).op("Loadrank", &pave::Loadrank);
}

void pave::start() {
    Loadrank();
    // Strictly above: with unlockrank 3, rank 3 still blinks and rank 4 starts finished.
    if (unlockrank < levelLoader.rank) finish();
}

void pave::update() {
    if (shimmer) return;
    if (auto* mesh = getComponent<engine::Renderer>()) mesh->lerpTowards(go ? m1 : m2, kBlendRate * time().deltaTime());
    // one keeps a single flip pending; without it every frame would schedule another.
    if (!one) {
        invoke("reverse", kFlipAfter);
        one = true;
    }
}

void pave::reverse() {
    one = false;
    go = !go;
}

void pave::onCollisionEnter(const engine::Collision& collision) {
    if (collision.object && collision.object->compareTag("police")) finish();
}

void pave::finish() {
    if (auto* mesh = getComponent<engine::Renderer>()) mesh->setMaterial(m1);
    if (auto* indicator = getComponent<engine::OffscreenIndicator>()) indicator->setEnabled(false);
    // A flip may still be pending, so it is cancelled along with the updates.
    cancelInvoke("reverse");
    setEnabled(false);
}

}  // namespace game

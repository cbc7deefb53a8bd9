/*
 * Links the shop pad to the officer's hand. Entering the trigger opens the canvas and refreshes
 * the first panel, which arms the officer and then calls back into checkguns() to show the
 * matching gun. Closing the panel reaches close(), which hides that gun again. Both rely on the
 * officer's held flags, which this class reads but does not change.
 */
#include "game/weapons/ammo.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"
#include "game/weapons/ammoui.hpp"

namespace game {

void ammo::describe(engine::TypeBuilder<ammo>& t) {
    t.field("canvas", &ammo::canvas).field("zone", &ammo::zone).field("policemain", &ammo::policemain)
        .op("checkguns", &ammo::checkguns).op("close", &ammo::close);
}

void ammo::onCollisionEnter(const engine::Collision& collision) {
    if (collision.object && collision.object->compareTag("police")) show(canvas, true);
}

void ammo::onCollisionExit(const engine::Collision& collision) {
    if (collision.object && collision.object->compareTag("police")) show(canvas, false);
}

void ammo::onTriggerEnter(engine::Collider& other) {
    if (other.isTrigger || !other.object().compareTag("police")) return;
    show(canvas, true);
    if (auto* panel = object().getComponentInChildren<ammoui>(true)) panel->activechecks();
    // The arrow and its arrowshow flag are cleared together, so that the two stay in step.
    if (policemain && policemain->arrow && policemain->arrow->activeSelf()) {
        policemain->arrow->setActive(false);
        policemain->arrowshow = false;
    }
}

void ammo::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag("police")) show(canvas, false);
}

void ammo::checkguns() {
    if (!policemain) return;
    // The member policemain hides the class of the same name, so the type needs its namespace.
    game::policemain& o = *policemain;
    // All three are hidden first, so a gun from an earlier selection cannot linger; with none of
    // the three flags set, the hand stays empty.
    show(o.pistolgun, false);
    show(o.assaultgun, false);
    show(o.shotgun, false);
    if (o.pistolhold) show(o.pistolgun, true);
    if (o.assaulthold) show(o.assaultgun, true);
    if (o.shotgunhold) show(o.shotgun, true);
}

void ammo::close() {
    if (!policemain) return;
    game::policemain& o = *policemain;
    if (auto* animator = o.object().getComponent<engine::Animator>()) animator->setBool("showoff", false);
    if (zone) zone->play();
    // Only the model is hidden. The held flag stays set, so the weapon remains selected.
    if (o.pistolhold) show(o.pistolgun, false);
    if (o.assaulthold) show(o.assaultgun, false);
    if (o.shotgunhold) show(o.shotgun, false);
}

}  // namespace game

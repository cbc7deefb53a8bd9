/*
 * Sorts a contact by the other object's tag and starts the matching reaction. touched handles the
 * first moment of contact, touching the steps after it, and the work on weapons and health goes to
 * OfficerWeapons and OfficerHealth. State that outlives the contact, such as carry, riotppl and
 * the camera's hit flag, is left on policemain or the camera for other code to act on.
 */
#include "game/player/officer/OfficerContacts.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/common/Show.hpp"
#include "game/common/StreetLife.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/officer/OfficerHealth.hpp"
#include "game/player/officer/OfficerWeapons.hpp"
#include "game/player/policemain.hpp"

namespace game {

namespace {

constexpr int kMoneyPickup = 15;
constexpr float kEmojiHeight = 2.5f;    // units above the criminal
constexpr float kBarrierHint = 1.5f;    // seconds

void playAbove(engine::ParticleEffect* effect, const engine::SceneObject& criminal, float height) {
    if (effect) effect->playAt(criminal.position() + height * engine::Vec3::up());
}

}  // namespace

void OfficerContacts::touched(engine::SceneObject& other) {
    policemain& o = officer_;
    if (other.compareTag("thief") && !o.oneshot) {
        // A refused arrest gets the warning in place of the arrest. The check after it adds the
        // warning to a successful one: arrest does not write detainee, so with capacity 5 and 4
        // detainees the count still reads 4 there.
        if (o.canArrest()) arrest(other);
        else stackfull(other);
        // The last free place is being taken: warn now rather than on the next, refused arrest.
        if (o.capacity == o.detainee + 1) stackfull(other);
    } else if (other.compareTag("money")) {
        o.levelLoader.add(Key::money, kMoneyPickup);
        other.setActive(false);
    } else if (other.compareTag("barrier")) {
        show(o.followtut, true);
        o.invoke("offfoltut", kBarrierHint);
    } else if (other.compareTag("riotppl")) {
        riot(other);
    } else if (other.compareTag("enemyonfoot")) {
        weapons_.strike(other);
    }
}

// A lasting contact with a rioter runs riot again, but with a gang member it only shows the health
// bar; the strike belongs to the first touch.
void OfficerContacts::touching(engine::SceneObject& other) {
    if (other.compareTag("riotppl")) riot(other);
    else if (other.compareTag("enemyonfoot")) health_.display();
}

// The baton (or the taser) comes out and the strike's clip lands the blow on this rioter.
void OfficerContacts::riot(engine::SceneObject& rioter) {
    policemain& o = officer_;
    if (o.dead) return;  // he lies where he fell
    o.levelLoader.Loadtaser();
    show(o.levelLoader.taser == 1 ? o.taser : o.baton, true);
    // Stored before the trigger fires, because the clip's blow is meant for whatever riotppl
    // holds; a rioter without a Strikeable leaves it unset.
    o.riotppl = rioter.getComponent<Strikeable>();
    if (auto* animator = o.object().getComponentInChildren<engine::Animator>()) animator->setTrigger("riothit");
}

void OfficerContacts::arrest(engine::SceneObject& criminal) {
    policemain& o = officer_;
    if (o.batonhit) o.batonhit->play();
    o.carry = true;
    if (auto* animator = o.object().getComponentInChildren<engine::Animator>()) {
        animator->setTrigger("baton");
        // Tackling a kidnapper: the wrestling pose until his last quarter of resistance.
        if (const auto* kidnapper = criminal.getComponent<Abductor>())
            animator->setBool("sergeant", kidnapper->resistance() > 0.25f);
        animator->setBool("carryidle", true);
    }
    showtool();
    // Asks for the field-of-view punch, which the camera's own fixedUpdate plays: 5 degrees at 50
    // per second, so about 0.1 s out and 0.1 s back.
    if (cameramovement* camera = o.followcamera()) camera->hit = true;
    const auto a = static_cast<std::size_t>(o.random().rangeInt(0, 2));
    // The drawn index is checked against the list, so a short or empty thugemoji shows no emoji
    // instead of reading past its end.
    if (a < o.thugemoji.size()) playAbove(o.thugemoji[a], criminal, kEmojiHeight);
    playAbove(o.thiefmoney, criminal, 1.0f);
}

// Picks the tool as riot does, but also plays the taser's spark.
void OfficerContacts::showtool() {
    policemain& o = officer_;
    // Loaded on each use, so the choice follows the current taser value.
    o.levelLoader.Loadtaser();
    if (o.levelLoader.taser == 1) {
        show(o.taser, true);
        if (o.taser)
            if (auto* spark = o.taser->getComponentInChildren<engine::ParticleEffect>(true)) spark->play();
    } else {
        show(o.baton, true);
    }
}

// Only makes the arrow visible; its direction comes from GuideArrow::update, which points to the
// start place at these detainee counts.
void OfficerContacts::stackfull(engine::SceneObject& criminal) {
    policemain& o = officer_;
    if (o.maxhit) o.maxhit->play();
    if (o.thugemoji.size() > 2) playAbove(o.thugemoji[2], criminal, kEmojiHeight);
    show(o.arrow, true);
}

}  // namespace game

#include "game/player/moneydrop.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/common/Colliders.hpp"

namespace game {

namespace {
constexpr float kBurstForce = 500.0f;
constexpr float kBurstRadius = 250.0f;  // units: reaches every bill of the thing at nearly full force
constexpr float kTumble = 2.0f;         // seconds in the air before it flies to the officer
constexpr float kSpeed = 25.0f;         // units per second
}  // namespace

void moneydrop::describe(engine::TypeBuilder<moneydrop>& t) {
    t.state("police", &moneydrop::police).state("goon", &moneydrop::goon).op("go", &moneydrop::go);
}

void moneydrop::release(std::span<const engine::Ref<engine::SceneObject>> bills, engine::SceneObject* police) {
    for (engine::SceneObject* bill : bills)
        if (auto* drop = bill ? bill->getComponent<moneydrop>() : nullptr) drop->releaseto(police);
}

void moneydrop::releaseto(engine::SceneObject* to) {
    police = to;
    object().setActive(true);
}

void moneydrop::start() {
    // Bursts from the middle of what it came out of, then goes its own way: the thing may vanish.
    if (engine::SceneObject* from = object().parent()) {
        if (auto* body = getComponent<engine::Rigidbody>()) body->addExplosionForce(kBurstForce, from->position(), kBurstRadius);
        object().detach();
    }
    invoke("go", kTumble);
}

void moneydrop::go() {
    if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = true;
    disableColliders(object());
    goon = true;
}

void moneydrop::update() {
    if (!goon) return;
    // Nobody to fly to (released without an officer, or he is gone): the bill is not left hanging.
    if (!police) {
        object().setActive(false);
        return;
    }
    const engine::Vec3 to = police->position() + engine::Vec3::up();
    object().setPosition(engine::moveTowards(object().position(), to, kSpeed * time().deltaTime()));
    if (object().position() == to) object().setActive(false);
}

}  // namespace game

#include "game/player/MoneyAttract.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/common/Pickups.hpp"

namespace game {

namespace {
constexpr float kSpeed = 10.0f;  // units per second
constexpr int kPay = 20;
}  // namespace

void MoneyAttract::describe(engine::TypeBuilder<MoneyAttract>& t) {
    t.state("player", &MoneyAttract::player).state("go", &MoneyAttract::go).state("fpos", &MoneyAttract::fpos);
}

void MoneyAttract::start() { fpos = object().localPosition(); }

void MoneyAttract::onTriggerEnter(engine::Collider& other) {
    if (other.isTrigger || !other.object().compareTag("police")) return;
    player = &other.object();
    go = true;
}

void MoneyAttract::update() {
    if (!go || !player) return;
    // To his chest, not his feet, so the bill is seen landing on him.
    const engine::Vec3 to = player->position() + engine::Vec3::up();
    object().setPosition(engine::moveTowards(object().position(), to, kSpeed * time().deltaTime()));
    if (object().position() != to) return;
    go = false;
    object().setActive(false);
    object().setLocalPosition(fpos);
    levelLoader.add(Key::money, kPay);
    // The prison it lies at: its parent, or further up when the bills lie in a pile of their own.
    engine::SceneObject* above = object().parent();
    if (auto* prison = above ? above->getComponentInParent<PickupHolder>() : nullptr) prison->pickedup();
}

}  // namespace game

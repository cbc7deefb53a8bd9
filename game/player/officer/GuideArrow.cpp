#include "game/player/officer/GuideArrow.hpp"

#include "engine/core/Log.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"

namespace game {

void GuideArrow::update() {
    policemain& o = officer_;
    if (o.detainee == o.capacity - 1 || o.detainee == o.capacity || o.detainee == o.capacity + 1) turn(o.spos);
    if (o.arrowshow && o.looktran) turn(o.looktran->position());
    if (o.carshow && o.car) turn(o.car->position());
}

void GuideArrow::turn(const engine::Vec3& point) {
    if (officer_.arrow) officer_.arrow->lookAt(point);
}

void GuideArrow::getoutcar() {
    policemain& o = officer_;
    if (o.cardrive()) {
        if (Drivable* car = o.drivable()) {
            car->getout();
        } else if (!warnedNoVehicle_) {
            warnedNoVehicle_ = true;
            engine::log::warning(o.object().path() + ": the officer drives a car that is no vehicle he can leave");
        }
        return;
    }
    o.carshow = true;
    show(o.arrow, true);
    if (o.car) turn(o.car->position());
}

void GuideArrow::showpoint(engine::SceneObject* point) {
    policemain& o = officer_;
    show(o.arrow, true);
    if (point) turn(point->position());
    o.looktran = point;
    o.arrowshow = true;
}

void GuideArrow::noarrow() {
    policemain& o = officer_;
    show(o.arrow, false);
    o.carshow = false;
    o.arrowshow = false;
}

}  // namespace game

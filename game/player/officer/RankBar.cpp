#include "game/player/officer/RankBar.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "game/common/Show.hpp"
#include "game/player/JoystickCore.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"

namespace game {

namespace {
constexpr float kFillRate = 0.5f;  // bars per second
}  // namespace

void RankBar::start() {
    arrowtut_ = officer_.getComponent<GuideArrowSteps>();
    if (engine::Camera* camera = engine::Camera::main(officer_.engine()))
        tut_ = camera->getComponent<TutorialPrompts>();
}

void RankBar::update() {
    engine::Image* bar = officer_.ranking;
    if (!bar) return;
    bar->setFillAmount(engine::moveTowards(bar->fillAmount(), officer_.ranks, kFillRate * officer_.time().deltaTime()));
    if (bar->fillAmount() < 1.0f) return;
    // Whatever was added beyond one bar is dropped: a rank costs one full bar, never less.
    bar->setFillAmount(0.0f);
    officer_.ranks = 0.0f;
    rise();
}

void RankBar::rise() {
    policemain& o = officer_;
    const int rank = o.levelLoader.add(Key::rank, 1);
    if (rank == 2) {
        // The car must be chosen before the arrow is pointed at it.
        ranktext();
        o.getoutcar();
        o.invoke("showinter", 0.1f);
    }
    if (rank == 5) {
        if (o.gangselect) o.gangselect->checkgangs();  // starts the gang waves
        if (o.carcheck) o.carcheck->checkcars();       // releases the first chase car
        show(o.minigunrw, true);
        if (arrowtut_) arrowtut_->checktarget();       // points the arrow at the next goal
        show(o.cargetout, true);
    }
    if (rank != 2) ranktext();
    if (engine::Camera* camera = engine::Camera::main(o.engine())) {
        if (auto* effect = camera->object().getComponentInChildren<engine::ParticleEffect>(true)) effect->play();
        if (tut_) tut_->checktut();  // shows the next tutorial prompt
    }
}

void RankBar::ranktext() {
    policemain& o = officer_;
    o.Loadrank();
    if (o.levelLoader.rank > 1) {
        o.Loadcar();
        if (o.carparent)
            for (std::size_t i = 0; i < 4; ++i) show(o.carparent->child(i), false);
        selectcar(o.levelLoader.car);
        if (!o.car)
            engine::log::warning(o.object().path() + ": policemain has no police car at saved index " +
                                 std::to_string(o.levelLoader.car) + " of carparent");
        show(o.cargetout, true);
        // The joystick steers the car it was last told about: tell it now, or boarding the car
        // selected at this rise would push nothing.
        for (JoystickCore* stick : {o.joystick.get(), o.joystick1.get()})
            if (stick) stick->caron();
    }
    o.rankcheck = true;
    o.invoke("rankoff", 0.5f);
}

void RankBar::selectcar(int index) {
    policemain& o = officer_;
    if (o.carparent) o.car = o.carparent->child(static_cast<std::size_t>(index));
    drivable_ = o.car ? o.car->getComponent<Drivable>() : nullptr;
    show(o.car, true);
    if (cameramovement* camera = o.followcamera()) camera->target1 = o.car;
}

}  // namespace game

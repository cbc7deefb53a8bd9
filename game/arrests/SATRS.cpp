/*
 * Shows star objects that already exist in the scene, either all together or one at a time from a
 * reused pool.
 */
#include "game/arrests/SATRS.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace game {

void SATRS::maingo() {
    for (engine::SceneObject* star : mainstars)
        if (star) star->setActive(true);
}

void SATRS::starstay() {
    if (staystars.empty()) {
        if (!warnedEmpty_)
            engine::log::warning("SATRS on " + object().path() + ": staystars is empty; no star is left");
        warnedEmpty_ = true;
        return;
    }
    // With three stars the fourth call finds 3 here and starts again at star 0.
    if (starcount < 0 || starcount >= static_cast<int>(staystars.size())) starcount = 0;
    if (engine::SceneObject* star = staystars[static_cast<std::size_t>(starcount)]) {
        star->setPosition(starpos);
        star->setActive(true);
    }
    ++starcount;
}

}  // namespace game

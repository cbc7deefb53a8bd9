// The star effects on the main camera that celebrate a cleared criminal group: a set of stars shown all
// at once, and a pool of stars left one by one over cleared groups.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class SATRS : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> mainstars;  // all shown when a group is cleared
    std::vector<engine::Ref<engine::SceneObject>> staystars;  // the pool placed one by one; the oldest is reused

    // ---- State -------------------------------------------------------------------------------------
    int starcount = 0;    // the pool star placed next
    engine::Vec3 starpos; // where it goes

    // Shows every star of mainstars.
    void maingo();
    // Places pool star starcount at starpos, shows it and moves on (back to the first after the last).
    void starstay();

    static void describe(engine::TypeBuilder<SATRS>& t) {
        t.field("mainstars", &SATRS::mainstars)
            .field("staystars", &SATRS::staystars)
            .state("starcount", &SATRS::starcount)
            .op("maingo", &SATRS::maingo)
            .op("starstay", &SATRS::starstay);
    }

private:
    bool warnedEmpty_ = false;
};

}  // namespace game

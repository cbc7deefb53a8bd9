// A group of pedestrians shown only while the officer (or his car, or his SWAT officer) is near it,
// which keeps the number of walking figures small; a group may wait for the first station's upgrade.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class policemain;

class pplwalk : public engine::Component {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> pedestparent;  // the group, shown or hidden as a whole
    float xdis = 20.0f;    // units: shown within this distance of a watcher
    float zdis = -15.0f;   // the least (watcher's z - group's z) for showing
    bool robbers = false;  // the distance test always passes
    bool checkbase = false;  // hidden while the first station has no level
    float shootTime = 1.0f;  // seconds between two tests

    // ---- State -------------------------------------------------------------------------------------
    float shootDelta = 1.0f;                 // seconds to the next test
    engine::Ref<engine::SceneObject> police;   // found by the tag "police"
    engine::Ref<policemain> officer;

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<pplwalk>& t);

private:
    void test();
};

}  // namespace game

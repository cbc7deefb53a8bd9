// The guide arrow's steps, on the officer: at given moments of the game an arrow at his feet points to
// one of three fixed places (the first place to go, the place that opens at rank 5, the city-upgrade
// place) until he gets there. Its last step unlocks the city-upgrade button.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/common/RankFollowers.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class CityHub;

class arrowtut : public engine::Component, public GuideArrowSteps {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> arrow;  // the arrow; its child 0 is what shows
    // 0 the first place to go at rank 0, 1 the place shown at rank 5, 2 the city-upgrade place.
    std::vector<engine::Ref<engine::SceneObject>> whereto;

    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> looknow;  // the place pointed at
    bool look = false;                         // pointing (the car hides the arrow while he drives)

    // The step for the saved rank and "arrowtut" (at start-up, at rank 5, after the first jet-ski win).
    void checktarget() override;
    void Loadrank() { levelLoader.load(Key::rank); }

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<arrowtut>& t);

private:
    void pointat(std::size_t place);
    engine::SceneObject* place(std::size_t index) const;

    engine::Ref<CityHub> city_;
};

}  // namespace game

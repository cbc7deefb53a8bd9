// A station-level switch: scene objects that exist only from a given level of a station on (a hiring
// post, the weapon shop, the car shop). On its first frame it switches them on when the station has
// reached the threshold; during play the level-ups themselves switch on what each level brings.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class baseunlock : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    int unlock = 0;                                     // the station level value from which they are on
    std::vector<engine::Ref<engine::SceneObject>> items;  // switched on, never off
    bool unlock1 = false;                               // test station 2's level ("baseunlock1")
    bool unlock2 = false;                               // test station 3's level ("baseunlock2")
                                                        // (neither: station 1's, "baseunlock")

    game::LevelLoader levelLoader{this};

    void start() override;

    static void describe(engine::TypeBuilder<baseunlock>& t);

private:
    void test(Key key);
};

}  // namespace game

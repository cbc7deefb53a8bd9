// A rank gate on any scene object: its content (child 0) opens when the player's rank matches one of
// its unlock ranks, at start-up or within the officer's half-second window after a rank rise. Tagged
// "bridge" it also lifts the bridge's block (child 2), and "bridge" and "building" gates stay open at
// any later rank. A "policeout" drop-off reached at its very rank on a start pays a full rank bar
// instead of opening.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class policemain;

class rankcheck : public engine::Component {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    // The ranks at which the gate opens; 100 never matches.
    int unlockrank = 100;
    int unlockrank1 = 100;
    int unlockrank2 = 100;
    engine::Ref<engine::SceneObject> canvas;  // an optional lock panel, hidden when the gate opens

    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<policemain> police;  // the officer, taken at start-up
    bool one = false;                // opened (or paid) already
    bool tut = false;                // opened at rank 2: its indicator comes on once he drives

    void Loadrank() { levelLoader.load(Key::rank); }

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<rankcheck>& t);

private:
    bool matches(int rank) const { return rank == unlockrank || rank == unlockrank1 || rank == unlockrank2; }
    void open(int rank);
};

}  // namespace game

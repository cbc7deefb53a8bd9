// The tutorial's guide line, during ranks 0 and 1: a line from the officer to the next tutorial
// criminal to arrest, in turn, and once he carries three to the prison's delivery point; it stops
// guiding after the second trip. A barrier keeps the rest of the city closed meanwhile.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class LineRenderer;
class SceneObject;
}  // namespace engine

namespace game {

class policemain;
class thief;

class tutline : public engine::Component {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<policemain> mainp;               // the officer
    std::vector<engine::Ref<thief>> robbers;     // the tutorial criminals in order (rank 1 starts at the 4th)
    engine::Ref<engine::SceneObject> basep;      // the prison's delivery point
    engine::Ref<engine::LineRenderer> lineRenderer;  // the line, two points
    engine::Ref<engine::SceneObject> barrier;    // closes the rest of the city during ranks 0 and 1

    // ---- State -------------------------------------------------------------------------------------
    int activerob = 0;   // the criminal the line points to
    bool show = false;   // paused: the criminal just fell, the line waits for increment
    bool one = false;    // this trip has been counted
    int num = 0;         // trips counted

    // Delayed call: the line moves on to the next criminal (at the last one it only shows again).
    void increment();
    // Bound in the scene: the line is no longer paused.
    void increment1() { show = false; }
    void Loadrank() { levelLoader.load(Key::rank); }

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<tutline>& t);

private:
    void draw(const engine::SceneObject& to);
    void showline(bool on);

    bool guiding_ = true;  // the scene gave enough criminals to guide to
};

}  // namespace game

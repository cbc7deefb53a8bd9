// A hired police officer: bought at a station's hiring panel, he works on his own. He walks to the next
// criminal on his list, knocks it down with his baton, carries it alone to his prison, where he is paid
// for (80), and goes for the next, until his list is used up and he goes off duty.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
class SceneObject;
struct Collision;
}  // namespace engine

namespace game {

class thief;

class policehelper : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    std::vector<engine::Ref<game::thief>> thiefs;  // his criminals, in the order he takes them, each
                                                   // under its group, which the scene keeps hidden
    engine::Ref<engine::SceneObject> detainpoint;  // where his detainee is held; its parent's child 4 holds it
    engine::Ref<engine::SceneObject> basep;        // where he delivers: inside his prison's trigger volume
    engine::Ref<engine::SceneObject> baton;        // shown while he strikes

    // ---- State -------------------------------------------------------------------------------------
    int i = 0;                              // the next entry of thiefs to take
    engine::Ref<engine::SceneObject> target;  // the criminal he is going for, or has just arrested
    bool move = false;                      // walking to target
    int detainee = 0;                       // detainees he carries: 0 or 1
    bool getbackm = false;                  // cleared by the prison on delivery

    // Takes the next criminal still free on his list and sets off for it; at the end of the list he
    // goes off duty (his object is deactivated).
    void thiefselect();
    // The strike: he stops walking, swings ("attack") and shows the baton.
    void batona();
    // The criminal is on his stack: he carries it ("carry") back to basep.
    void getback();
    // After a delivery: the next criminal, while his list has one.
    void searchagain();
    // End of the strike clip: the baton goes away.
    void batonoff();

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<policehelper>& t);

private:
    bool targettaken() const;
    engine::Animator* animator() const;

    engine::Ref<engine::NavMeshAgent> agent_;
};

}  // namespace game

// A criminal in the city. The officer arrests one by running into it: it falls, and a second later it
// is lifted onto his detainee stack. Some hold a hostage, some are robbers fleeing between shops, some
// are mugging suspects; the prison pays a bonus for robbers and suspects.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/common/StreetLife.hpp"

namespace engine {
class ParticleEffect;
class SceneObject;
struct Collision;
}  // namespace engine

namespace game {

class policehelper;
class policemain;

class thief : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    bool holder = false;                            // holds `hostage`
    engine::Ref<engine::SceneObject> hostage;         // a pedestrian, set walking when this one falls
    engine::Ref<engine::ParticleEffect> hostagefree;  // played 2.5 units above the freed hostage
    bool thiefrun = false;                          // a fleeing robber: 300 more at the prison
    engine::Ref<engine::SceneObject> nextthief;       // the next robber, shown when this one is caught
    engine::Ref<engine::ParticleEffect> moneypop;     // played when a fleeing robber is caught
    bool kidnapper = false;                         // caught by the kidnapper's own rules, never here
    bool suspect = false;                           // a mugging suspect: 400 more at the prison
    engine::Ref<engine::SceneObject> witness;         // the suspect's witness, hidden once he is jailed

    // ---- State -------------------------------------------------------------------------------------
    bool dead = false;                          // knocked down; never false again
    engine::Ref<engine::SceneObject> player;      // who knocked it down: the officer or a hired one
    engine::Ref<engine::SceneObject> thiefcount;  // its group, recorded by hired officers for theirs

    // One second after the officer's arrest: joins his stack 0.5 higher per detainee already on it,
    // counts itself into his `detainee` (he carries it: `carry`), lies down and plays his `detainscore`.
    void goup();
    // One second after a hired officer's arrest: joins his stack at his detainpoint, lies down and sends
    // him back to his prison (getback).
    void goup1();

    // Where an officer's detainees hang: child 4 of `detainpoint`'s parent (null if it has none).
    static engine::SceneObject* stackholder(const engine::SceneObject* detainpoint);
    // Puts `detainee` on `officer`'s stack, 0.5 higher per detainee already on it, counts it into his
    // `detainee` (he carries: `carry`) and plays his `detainscore`; false when he has no stack holder.
    static bool ontostack(engine::SceneObject& detainee, policemain& officer);
    // The witnesses above a suspect's witness, told when he is jailed; unset until they exist.
    Witnesses* witnesses() const { return witnesses_; }

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<thief>& t);

private:
    void arrestedby(engine::SceneObject& officer);
    void arrestedby(policehelper& helper);
    void freehostage();
    void knockdown(engine::SceneObject& by);

    engine::Ref<Pedestrian> walker_;         // his own walker, if he is a pedestrian
    engine::Ref<Pedestrian> hostageWalker_;  // the hostage's
    engine::Ref<Witnesses> witnesses_;
};

}  // namespace game

// The street life the criminals, the prison and the officer act on: pedestrians that walk their loops
// (pedestwalk), the witnesses of a mugging (witnesChose) and the kidnappers (Kidnapper). They read the
// criminals and the officer back, so those know them only by these roles.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

// A pedestrian's walker: a criminal stops his own on arrest and sets his hostage walking.
class Pedestrian {
public:
    virtual ~Pedestrian() = default;
    // Walking on also puts on the pedestrian's own walking controller (a freed hostage walks off).
    virtual void setWalking(bool on) = 0;
};

// The witnesses of the muggings: told when a suspect is jailed, so the next witness can appear.
class Witnesses {
public:
    virtual ~Witnesses() = default;
    // The jailed suspect's witness goes, and its mugshot with it.
    virtual void dismiss(engine::SceneObject& witness) = 0;
    virtual void enablWit() = 0;
};

// A kidnapper the officer tackles: his arrest pose follows the resistance left (1 full, 0 caught).
class Abductor {
public:
    virtual ~Abductor() = default;
    virtual float resistance() const = 0;
};

}  // namespace game

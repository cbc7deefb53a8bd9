// The street life the criminals and the prison act on: pedestrians that walk their loops (pedestwalk)
// and the witnesses of a mugging (witnesChose). They read the criminals back, so the arrests know them
// only by these roles.
#pragma once

namespace game {

// A pedestrian's walker: a criminal stops his own on arrest and sets his hostage walking.
class Pedestrian {
public:
    virtual ~Pedestrian() = default;
    virtual void setWalking(bool on) = 0;
};

// The witnesses of the muggings: told when a suspect is jailed, so the next witness can appear.
class Witnesses {
public:
    virtual ~Witnesses() = default;
    virtual void enablWit() = 0;
};

}  // namespace game

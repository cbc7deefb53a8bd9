// The chase helicopter (policeheli) as its targets see it: a fleeing car its guns destroy asks it how
// many targets it has brought on and ends its flight after the last. The helicopter reads the targets
// back, so they know it by this role; a jet-ski pad set as helicopter pad boards it by it too.
#pragma once

namespace game {

class ChaseHelicopter {
public:
    virtual ~ChaseHelicopter() = default;
    // Targets it has brought on after the first (policeheli.i); it counts one more each time.
    virtual int targetsbrought() const = 0;
    virtual void broughttarget() = 0;
    // Ends the flight: the officer is put back on the ground.
    virtual void getout() = 0;
    // Boards the officer from a pad that stands for the helicopter (a jet-ski pad set as helicopter pad).
    virtual void getonheli() = 0;
};

}  // namespace game

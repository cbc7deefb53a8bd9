// A police helicopter (policeheli) as the city hub's launch buttons see it: the hub boards the officer
// and the helicopter reports the flight's end back to the hub, so the hub knows it only by this role.
#pragma once

namespace game {

class HelicopterLaunch {
public:
    virtual ~HelicopterLaunch() = default;
    // The officer boards the chase helicopter, or the SWAT helicopter, and its mission starts.
    virtual void getonheli() = 0;
    virtual void getonheli1() = 0;
    // A fresh chase: no target destroyed yet (policeheli.i = 0).
    virtual void resettargets() = 0;
};

}  // namespace game

// The officer's district alarm (safetyalarm): a criminal group's counter tells it when the group is
// cleared, and the city hub ends the city view through it. The alarm reads the officer and the hub
// back, so they know it only by this role.
#pragma once

namespace game {

class DistrictAlarm {
public:
    virtual ~DistrictAlarm() = default;
    virtual void groupcleared() = 0;
    virtual void camerain() = 0;  // back from the city view to the street
};

}  // namespace game

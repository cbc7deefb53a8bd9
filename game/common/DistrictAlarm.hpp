// The officer's district alarm (safetyalarm): a criminal group's counter tells it when the group is
// cleared. The alarm reads the officer back, so the arrests know it only by this role.
#pragma once

namespace game {

class DistrictAlarm {
public:
    virtual ~DistrictAlarm() = default;
    virtual void groupcleared() = 0;
};

}  // namespace game

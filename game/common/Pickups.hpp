// Where money pickups lie: the prison keeps count of the bills lying at it (prison.imoney), and each
// bill collected tells it. The prison reads the officer, who owns the pickups, so they know it by role.
#pragma once

namespace game {

class PickupHolder {
public:
    virtual ~PickupHolder() = default;
    // One of its bills was collected.
    virtual void pickedup() = 0;
};

}  // namespace game

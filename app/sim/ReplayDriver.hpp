// A recorded desktop session played headless: each frame gets the recorded length and inputs, and at
// the end the save is compared with the one the session closed with.
#pragma once

#include "app/common/Replay.hpp"
#include "app/sim/Runner.hpp"

namespace sim {

class ReplayDriver : public Driver {
public:
    ReplayDriver(app::GameSetup& game, Runner& runner, const app::Replay& replay);

    bool beforeFrame(float& dt) override { return player_.next(dt); }
    // Logs an error naming every key whose saved value came out otherwise than in the session.
    void finish() override;

private:
    Runner& runner_;
    const app::Replay& replay_;
    app::ReplayPlayer player_;
};

}  // namespace sim

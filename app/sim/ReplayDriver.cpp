/*
 * Plays a recorded session through the Runner and judges the save it leaves. The player supplies
 * the frames, and finish compares the saved values if the recording was played to its end and
 * holds a final state. The recording is held by reference and must outlive this object.
 */
#include "app/sim/ReplayDriver.hpp"

#include "engine/core/Log.hpp"

namespace sim {

ReplayDriver::ReplayDriver(app::GameSetup& game, Runner& runner, const app::Replay& replay)
    : runner_(runner), replay_(replay), player_(game.engine(), replay) {}

void ReplayDriver::finish() {
    const std::size_t frames = replay_.frames.size();
    // A run can end early, for example through a smaller --frames. With 300 of 500 frames played
    // the save would differ for that reason alone, so no verdict is written.
    if (player_.played() < frames) {
        engine::log::warning("replay: the run ended after " + std::to_string(player_.played()) + " of " +
                             std::to_string(frames) + " recorded frames; the save is not compared");
        return;
    }
    // Only a warning: the comparison still goes ahead when the recording has a final state.
    if (replay_.truncated) engine::log::warning("replay: the recording was cut short when it grew too large");
    if (!replay_.endPrefs) {
        engine::log::warning("replay: the session did not close cleanly, so there is no saved state to compare");
        return;
    }
    std::vector<std::string> differ = player_.differences();
    std::string list;
    for (const std::string& d : differ) list += (list.empty() ? "" : ", ") + d;
    if (!differ.empty()) engine::log::error("replay: the save came out otherwise than in the session: " + list);
    runner_.write({{"type", "replay"}, {"frames", frames}, {"save", differ.empty() ? "same" : "different"}});
}

}  // namespace sim

#include "app/sim/ReplayDriver.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/services/LocalAdService.hpp"

namespace sim {

ReplayDriver::ReplayDriver(app::GameSetup& game, Runner& runner, const app::Replay& replay)
    : runner_(runner), replay_(replay), player_(game.engine(), replay) {}

void ReplayDriver::finish() {
    const std::size_t frames = replay_.frames.size();
    if (player_.played() < frames) {
        engine::log::warning("replay: the run ended after " + std::to_string(player_.played()) + " of " +
                             std::to_string(frames) + " recorded frames; the save is not compared");
        return;
    }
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

void prepareReplay(app::GameSetup& game, const app::Replay& replay) {
    for (const auto& [key, value] : replay.header.prefs) game.prefs().set(key, value);
    game.prefs().commit();
    if (auto* screen = game.engine().find<engine::Screen>()) {
        screen->width = replay.header.width;
        screen->height = replay.header.height;
    }
    auto policy = engine::viewerPolicyFromString(replay.header.viewer);
    if (!policy) throw app::ReplayError("the recording names an unknown viewer \"" + replay.header.viewer + "\"");
    game.services().ads().setViewerPolicy(*policy);
}

}  // namespace sim

/*
 * Lets the bot play a run through the Runner's driver hooks and reports the outcome in the
 * runner's trace. The constructor routes the bot's progress lines there, beforeFrame moves the bot
 * or ends the run, and finish writes the chart and a summary line. The runner is held by reference
 * and must outlive this object.
 */
#include "app/sim/BotDriver.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.hpp"

namespace sim {

BotDriver::BotDriver(app::GameSetup& game, Runner& runner, std::filesystem::path chart, std::optional<int> untilRank)
    : bot_(game.engine()), runner_(runner), chart_(std::move(chart)), untilRank_(untilRank) {
    bot_.setReporter([this](const nlohmann::ordered_json& line) { runner_.write(line); });
}

bool BotDriver::beforeFrame(float&) {
    // Tested before the bot moves, so the frame in which the rank would already be met is neither
    // played nor counted.
    if (untilRank_ && bot_.rank() >= *untilRank_) return false;
    bot_.step();
    return true;
}

void BotDriver::afterFrame() { bot_.afterFrame(); }

void BotDriver::finish() {
    try {
        bot_.writeChart(chart_);
    } catch (const std::exception& e) {
        // A chart that can't be written is logged, and the summary line below still goes out.
        engine::log::error(e.what());
    }
    nlohmann::ordered_json ranks = nlohmann::ordered_json::object();
    // JSON keys must be strings, hence to_string; times are kept to hundredths, so 12.3456 s
    // becomes 12.35.
    for (const auto& [rank, seconds] : bot_.rankTimes()) ranks[std::to_string(rank)] = std::round(seconds * 100.0) / 100.0;
    nlohmann::ordered_json line{{"type", "bot"}, {"result", untilRank_ && bot_.rank() >= *untilRank_ ? "reached" : "ended"},
                                {"rank", bot_.rank()}, {"rank_seconds", ranks}, {"chart", chart_.string()}};
    runner_.write(line);
}

}  // namespace sim

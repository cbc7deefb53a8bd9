// The autoplay bot in a headless run: it plays before each frame, its progress lines go into the
// trace, and at the end its chart is written and the ranks it reached are summed up.
#pragma once

#include <filesystem>
#include <optional>

#include "app/bot/Bot.hpp"
#include "app/sim/Runner.hpp"

namespace sim {

class BotDriver : public Driver {
public:
    BotDriver(app::GameSetup& game, Runner& runner, std::filesystem::path chart, std::optional<int> untilRank);

    bool beforeFrame(float& dt) override;
    void afterFrame() override;
    void finish() override;

private:
    bot::Bot bot_;
    Runner& runner_;
    std::filesystem::path chart_;
    std::optional<int> untilRank_;
};

}  // namespace sim

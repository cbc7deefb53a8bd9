// The real city (content/scenes/city.json) as the benchmarks of the city's frame set it up: every
// module the game installs, the game's types, a save kept in memory and the analytics recorded, on a
// fixed 60 Hz frame. A benchmark writes what the player has bought, loads the city and grows it from
// there.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/state/LevelLoader.hpp"

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;

class CityScene {
public:
    using Saved = std::vector<std::pair<game::Key, int>>;
    // Writes `saved` to the save, then loads the city.
    explicit CityScene(const Saved& saved);

    void frames(int n);
    // Every car, heavy car and boat group empties its list: all traffic is out at once.
    void releaseTraffic();

    engine::LogCapture quiet;  // the city's log lines stay out of the benchmark's output
    engine::Content content;
    engine::Engine engine{7};
};

}  // namespace bench

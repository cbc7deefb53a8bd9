// The desktop game's command line: data folder, seed, scene, screenshot run and overlay switches.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/common/CommandLine.hpp"

namespace desktop {

using app::UsageError;

struct DesktopOptions {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::uint64_t seed = 1;
    // A build index or a scene file; empty picks the start scene, else the city, else the demo.
    std::string scene;
    std::optional<std::filesystem::path> screenshot;  // a .png file
    double screenshotAfter = 3.0;                     // seconds of game time
    bool frameOverlay = false;
    bool moveBadSave = false;
    bool help = false;
};

// Throws UsageError with a message naming the option and what is wrong with it.
DesktopOptions parseDesktopOptions(const std::vector<std::string>& args);
const char* desktopUsage();

}  // namespace desktop

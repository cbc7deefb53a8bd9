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
    // Developer tools (off unless asked for).
    bool inspector = false;                        // the inspector open from the start (F1 toggles it)
    std::string select;                            // the object the inspector shows first
    bool drawWorld = false;                        // trigger volumes, agents and paths drawn from the start
    bool bot = false;                              // the autoplay bot plays
    std::optional<std::filesystem::path> replay;   // play a recorded session, then play on
    bool record = true;                            // record the session into the data folder
    std::optional<std::filesystem::path> trace;    // write the run's trace (JSON lines) here
    std::optional<double> quitAfter;               // close after this many game seconds
    bool uncapped = false;                         // no vsync and no frame limit: as many frames as the machine draws
    bool moveBadSave = false;
    bool help = false;
};

// Throws UsageError with a message naming the option and what is wrong with it.
DesktopOptions parseDesktopOptions(const std::vector<std::string>& args);
const char* desktopUsage();

}  // namespace desktop

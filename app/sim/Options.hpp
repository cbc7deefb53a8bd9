// The headless runner's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/CommandLine.hpp"

namespace sim {

using app::UsageError;

struct Options {
    std::string scene = "0";              // a build index or a scene file
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::uint64_t seed = 1;
    int fps = 60;
    std::optional<double> seconds;        // default 10 s when neither is given
    std::optional<long> frames;
    std::optional<std::filesystem::path> script;
    std::vector<std::string> print;       // "path#Type.field", printed at the end (or every printEvery)
    std::optional<double> printEvery;
    bool bot = false;                     // the autoplay bot plays
    std::optional<std::filesystem::path> botChart;  // default: bot-chart.svg in the data folder
    std::optional<int> untilRank;         // end the run once the saved rank reaches this
    std::optional<std::filesystem::path> replay;    // play a recorded desktop session
    std::vector<std::string> ads;         // ad tools applied when the scene has loaded ("no_fill", ...)
    bool moveBadSave = false;
    bool quiet = false;                   // no log lines in the trace
    bool help = false;
    bool sceneGiven = false, seedGiven = false;
};

// Throws UsageError with a message naming the option and the problem.
Options parseOptions(const std::vector<std::string>& args);
const char* usage();

}  // namespace sim

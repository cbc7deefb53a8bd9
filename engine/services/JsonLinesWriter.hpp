// Writes one JSON object per line to a file in the data folder and/or a stream (the headless runner's
// trace), passing every line through the redactor so that no configured secret is ever written.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/Redactor.hpp"

namespace engine {

class JsonLinesWriter {
public:
    // What the file's lines carry for a pipeline that gathers the files of many runs and players.
    struct RunStamp {
        std::string run;         // this run's id
        std::string appVersion;  // the game's version
        std::function<std::chrono::system_clock::time_point()> wallClock = std::chrono::system_clock::now;
    };

    // Either target may be absent. The file is appended to (its folder is created); if it cannot be
    // opened, one error naming the path is logged and lines go to the stream alone.
    JsonLinesWriter(std::ostream* stream, std::optional<std::filesystem::path> file, Redactor redactor);
    JsonLinesWriter(const JsonLinesWriter&) = delete;
    JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

    // With a clock, every line gets "time" (seconds) right after its "type".
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // From now on every line of the file also gets, after "time": "wall_time" (UTC, ISO 8601 to the
    // millisecond), "run", "app_version" and "seq" (1, 2, ... in the run). The first is a
    // {"type":"run_start"} line, so each run shows where it begins. The stream's lines stay without
    // them, so that two headless runs of one script print the same trace.
    void stampFileLines(RunStamp stamp);

    // Writes line (an object with a "type" field) and flushes, so a crash loses nothing. Main thread only.
    void write(const nlohmann::ordered_json& line);
    bool fileOpen() const { return file_.is_open(); }

private:
    void put(const nlohmann::ordered_json& line, bool toStream);
    void writeText(std::ostream& out, const nlohmann::ordered_json& line) const;

    std::ostream* stream_;
    std::ofstream file_;
    Redactor redactor_;
    std::function<double()> clock_;
    std::optional<RunStamp> stamp_;
    std::int64_t sequence_ = 0;
};

// "2026-12-03T10:15:30.123Z".
std::string isoUtc(std::chrono::system_clock::time_point when);

// A fresh id for one run: 16 lower-case hexadecimal digits from the system's entropy source.
std::string newRunId();

}  // namespace engine

// The trace of a run: JSON lines of what the game did that a test or a person compares (log lines,
// saved keys, and whatever the tools add: prints, walks, the bot's progress). The headless runner
// writes it on stdout; the desktop game writes the same lines to a file when asked, so a recorded
// session and its replay can be compared line by line.
#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

namespace app {

class GameSetup;

class Trace {
public:
    // Starts listening to the log and the save record. `quiet` leaves log lines below warnings out.
    Trace(GameSetup& game, std::ostream& out, bool quiet);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // One line: its type and the game time first, then its own fields in order.
    void write(nlohmann::ordered_json line);
    // Errors logged since the trace started.
    int errors() const { return errors_; }

private:
    GameSetup& game_;
    std::ostream& out_;
    bool quiet_;
    int errors_ = 0;
    int logSink_ = 0;
};

}  // namespace app

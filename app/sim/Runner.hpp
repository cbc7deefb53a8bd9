// Runs a scene headless at a fixed frame rate, plays a script of timed inputs and writes the trace.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/GameSetup.hpp"
#include "app/common/Query.hpp"
#include "app/common/ThumbWalk.hpp"
#include "app/common/Trace.hpp"
#include "app/sim/Options.hpp"
#include "app/sim/Script.hpp"

namespace sim {

// Something else that plays along frame by frame: the autoplay bot, a replay. `beforeFrame` runs
// before each frame and gives the frame's length (a replay plays the recorded ones); false ends the run.
class Driver {
public:
    virtual ~Driver() = default;
    virtual bool beforeFrame(float& dt) = 0;
    virtual void afterFrame() {}
    // At the end of the run, before the last prints; may log errors (a replay that went another way).
    virtual void finish() {}
};

class Runner {
public:
    // Checks every printed path against the game's types; throws app::QueryError naming the first bad
    // one (with its script line) before anything runs.
    Runner(app::GameSetup& game, const Options& options, Script script, std::ostream& out);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    void setDriver(Driver* driver) { driver_ = driver; }
    // Writes one trace line: its type and the game time first, then its own fields in order.
    void write(nlohmann::ordered_json line);

    // Runs to the end; returns the process exit status: 0 success, 1 when the run logged an error.
    int run();

private:
    // A walk_to under way; the actions after it wait for it.
    struct Walk {
        const Action* action = nullptr;
        double started = 0.0;  // run seconds
        std::unique_ptr<app::ThumbWalk> thumb;
    };

    void performDue();
    void perform(const Action& action);
    void startWalk(const Action& action);
    // Ends the walk when the officer has arrived or the time is up.
    void steerWalk();
    // Lifts the finger and writes the walk's line; the distance is left out when nobody was there.
    void endWalk(const char* result);
    double runTime() const;
    void print(const app::Query& query, int line);
    void printFields();

    app::GameSetup& game_;
    const Options& options_;
    Script script_;
    app::Trace trace_;
    std::vector<app::Query> printed_;               // --print, in order
    std::vector<std::optional<app::Query>> queries_;  // per script action: its print
    std::size_t next_ = 0;
    double lastDone_ = 0.0;  // run seconds at which the last action was due, or its walk ended
    std::optional<Walk> walk_;
    Driver* driver_ = nullptr;
    double started_ = 0.0;
};

}  // namespace sim

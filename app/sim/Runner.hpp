// Runs a scene headless at a fixed frame rate, plays a script of timed inputs and writes the trace.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/GameSetup.hpp"
#include "app/sim/Options.hpp"
#include "app/sim/Script.hpp"

namespace sim {

class Runner {
public:
    Runner(app::GameSetup& game, const Options& options, Script script, std::ostream& out);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Runs to the end; returns the process exit status: 0 success, 1 when the run logged an error.
    int run();

private:
    // A walk_to under way: its finger stays down and is dragged every frame until the officer is close
    // enough or the time is up. The actions after it wait, and are put off by as long as it took.
    struct Walk {
        Action action;
        double started = 0.0;     // run seconds
        bool fingerDown = false;
        engine::Vec2 finger;      // where the finger is, in screen pixels
    };

    void perform(const Action& action);
    void startWalk(const Action& action);
    // Ends the walk when the officer has arrived or the time is up, else drags the finger on.
    void steerWalk();
    // Lifts the finger and writes the walk's line; the distance is left out when nobody was there.
    void endWalk(const char* result, std::optional<float> distance);
    double runTime() const;
    void printField(const std::string& ref);
    void printFields();
    void write(nlohmann::ordered_json line);

    app::GameSetup& game_;
    const Options& options_;
    Script script_;
    std::ostream& out_;
    std::size_t next_ = 0;
    std::optional<Walk> walk_;
    double heldBack_ = 0.0;  // seconds the walks so far have put the later actions off
    int errors_ = 0;
    int logSink_ = 0;
    double started_ = 0.0;
};

}  // namespace sim

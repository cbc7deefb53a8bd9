// Runs a scene headless at a fixed frame rate, plays a script of timed inputs and writes the trace.
#pragma once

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
    void perform(const Action& action);
    void printField(const std::string& ref);
    void printFields();
    void write(nlohmann::ordered_json line);

    app::GameSetup& game_;
    const Options& options_;
    Script script_;
    std::ostream& out_;
    std::size_t next_ = 0;
    int errors_ = 0;
    int logSink_ = 0;
    double started_ = 0.0;
};

}  // namespace sim

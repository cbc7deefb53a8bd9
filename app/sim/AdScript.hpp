// The runner's ad tools: the script action {"ads": NAME} (with "on": false to switch a forced outcome
// off again) and the option --ads NAME[,NAME...], both naming the tools of game/services/AdTools.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/sim/Script.hpp"

namespace engine {
class Engine;
}

namespace sim {

// Reads one script line that holds "ads" into action. Throws ScriptError naming source and line.
void parseAdAction(const nlohmann::json& line, Action& action, const std::string& source, int lineNumber);
// The tools of an --ads value, in order. Throws UsageError naming the unknown one.
std::vector<std::string> parseAdOption(const std::string& value);
// Applies a tool by name to the running game and returns the trace line that says so:
// {"type":"ads","tool":NAME,"on":true,"done":true}; "done" is false (after a warning) when it could not act.
nlohmann::ordered_json runAdTool(engine::Engine& engine, const std::string& name, bool on);

}  // namespace sim

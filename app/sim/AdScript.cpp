/*
 * Checks ad tool names from a script line or an --ads value, and later applies them to a running
 * engine. Both parsers look each name up and throw on an unknown one, so a mistyped name surfaces
 * while the input is read. They keep the name, not the tool, so runAdTool looks it up again when
 * its turn comes.
 */
#include "app/sim/AdScript.hpp"

#include <nlohmann/json.hpp>

#include "app/common/CommandLine.hpp"
#include "engine/core/JsonText.hpp"
#include "game/services/AdTools.hpp"

namespace sim {

// The line must already be known to hold "ads": indexing a const JSON object by a missing key is
// undefined. "at" is accepted but not read here, and without "on" the action keeps the value it
// came with.
void parseAdAction(const nlohmann::json& line, Action& action, const std::string& source, int lineNumber) {
    auto fail = [&](const std::string& why) { throw ScriptError(source + ":" + std::to_string(lineNumber) + ": " + why); };
    for (const auto& [key, value] : line.items())
        if (key != "ads" && key != "on" && key != "at") fail("unknown key \"" + engine::clipped(key) + "\"");
    if (!line["ads"].is_string()) fail("\"ads\" must be one of " + game::adToolNames());
    const std::string name = line["ads"].get<std::string>();
    const auto tool = game::adToolFromName(name);
    if (!tool) fail("\"ads\": unknown tool \"" + engine::clipped(name) + "\"; expected one of " + game::adToolNames());
    action.kind = Action::Kind::Ads;
    action.target = name;
    if (line.contains("on")) {
        if (!line["on"].is_boolean()) fail("\"on\" must be true or false");
        if (!game::adToolInfo(*tool).isSwitch) fail("\"on\" only goes with a switch, not with \"" + name + "\"");
        action.on = line["on"].get<bool>();
    }
}

std::vector<std::string> parseAdOption(const std::string& value) {
    std::vector<std::string> names;
    std::size_t from = 0;
    // With <=, an empty value or a trailing comma still yields an empty name to look up. In
    // "no_fill,normal" the comma is at 7, so the second name starts at 8.
    while (from <= value.size()) {
        const std::size_t comma = value.find(',', from);
        const std::string name = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!game::adToolFromName(name))
            throw app::UsageError("--ads: unknown tool '" + engine::clipped(name) + "'; expected one or more of " + game::adToolNames() +
                             ", separated by commas");
        names.push_back(name);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return names;
}

nlohmann::ordered_json runAdTool(engine::Engine& engine, const std::string& name, bool on) {
    const auto tool = game::adToolFromName(name);
    const bool done = tool && game::applyAdTool(engine, *tool, on);
    return {{"type", "ads"}, {"tool", name}, {"on", on}, {"done", done}};
}

}  // namespace sim

/*
 * Turns a script's text into a list of save settings and a list of timed actions, and throws
 * ScriptError at the first line it cannot accept. loadScript reads the file and hands the text to
 * parseScript, which picks a line's meaning from the keys it holds and takes the fields out
 * through small checking helpers. Two running values, clock and waited, carry the timing from one
 * line to the next, so the result depends on the order of the lines.
 */
#include "app/sim/Script.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/sim/AdScript.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/prefs/Prefs.hpp"

namespace sim {

namespace {

using nlohmann::json;

// Never returns, so callers may use a value right after its check: `*it` in member and `*n` in
// singleOf rely on that.
[[noreturn]] void fail(const std::string& source, int line, const std::string& why) {
    throw ScriptError(source + ":" + std::to_string(line) + ": " + why);
}

// The result refers into `j`, so it must not be used after `j` is gone or changed.
const json& member(const json& j, const char* key, const std::string& source, int line) {
    auto it = j.find(key);
    if (it == j.end()) fail(source, line, std::string("missing \"") + key + "\"");
    return *it;
}

// Whole numbers pass too: 3 gives 3.0, but the string "3" is refused. Times go through here and
// stay doubles, while pixels and distances go through single.
double number(const json& j, const char* key, const std::string& source, int line) {
    const json& value = member(j, key, source, line);
    if (!value.is_number()) fail(source, line, std::string("\"") + key + "\" must be a number");
    return value.get<double>();
}

// Screen pixels and distances: numbers that a float holds.
float singleOf(const json& value, const char* key, const std::string& source, int line) {
    std::optional<float> n = engine::floatOf(value);
    if (!n) fail(source, line, std::string("\"") + key + "\" must be a number, not " + engine::preview(value));
    return *n;
}

float single(const json& j, const char* key, const std::string& source, int line) {
    return singleOf(member(j, key, source, line), key, source, line);
}

std::string text(const json& j, const char* key, const std::string& source, int line) {
    const json& value = member(j, key, source, line);
    // The type test has to come first: get_ref throws the library's own exception on anything but
    // a string, and that would carry no script line.
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        fail(source, line, std::string("\"") + key + "\" must be a non-empty string");
    return value.get<std::string>();
}

// Catches misspelt keys. Without it a "timout" on a walk would be passed over and the default of
// 30 s used.
void allowOnly(const json& j, std::initializer_list<const char*> keys, const std::string& source, int line) {
    std::set<std::string> allowed(keys.begin(), keys.end());
    for (const auto& [key, value] : j.items())
        if (!allowed.contains(key)) fail(source, line, "unknown key \"" + engine::clipped(key) + "\"");
}

// "path#Type.member": the checks that can be made before the scene exists.
void checkMemberRef(const std::string& ref, const char* what, const std::string& source, int line) {
    // The last dot is taken because object names may hold dots too. In
    // "/Officer#policemain.rankoff" the hash is at 8 and the dot at 19: at least 10, so the type
    // has a letter, and 20 is not the size of 27, so the member has one too. "/A#.op" fails, with
    // its dot at 3 where 4 is the least.
    std::size_t hash = ref.find('#');
    std::size_t dot = ref.rfind('.');
    if (hash == std::string::npos || hash == 0 || dot == std::string::npos || dot < hash + 2 || dot + 1 == ref.size())
        fail(source, line, "\"" + engine::clipped(ref) + "\" is not of the form \"path#Type." + what + "\"");
}

}  // namespace

// Gives back the whole script or throws; a caller never gets the lines read before a bad one.
Script parseScript(const std::string& content, const std::string& source) {
    Script script;
    std::istringstream in(content);
    std::string raw;
    int line = 0;
    double clock = 0.0;   // the earliest the next line can come
    double waited = 0.0;  // waits since the last action
    while (std::getline(in, raw)) {
        ++line;
        // getline leaves the '\r' of a Windows line end in place, so it counts as blank here.
        std::size_t first = raw.find_first_not_of(" \t\r");
        // The npos test must stay first, as compare throws when its start lies past the end of the
        // text.
        if (first == std::string::npos || raw.compare(first, 2, "//") == 0) continue;
        json j;
        try {
            j = engine::parseJsonText(raw, source);
        } catch (const engine::JsonTextError& e) {
            fail(source, line, "not valid JSON: " + e.problem() + " at column " + std::to_string(e.column()) +
                                   (e.detail().empty() ? "" : ": " + e.detail()));
        }
        // contains is false for anything but an object, so without this an array or a bare number
        // would end in the less helpful "no action" message.
        if (!j.is_object()) fail(source, line, "each line must be a JSON object");

        // A pref has no time: "at" is refused and clock and waited stay as they are, so it may
        // stand anywhere among the actions.
        if (j.contains("pref")) {
            allowOnly(j, {"pref", "value"}, source, line);
            // The save holds 32-bit values; anything else would be stored as some other number.
            const json& value = member(j, "value", source, line);
            // 2.0 is refused as well, since the parser stores it as a floating-point number.
            if (!value.is_number_integer()) fail(source, line, "\"value\" must be a whole number");
            std::optional<std::int32_t> n = engine::int32Of(value);
            if (!n) fail(source, line, "\"value\" " + engine::preview(value) + " does not fit in 32 bits");
            std::string key = text(j, "pref", source, line);
            // The limit counts bytes, not letters: one that takes two bytes in UTF-8 counts twice.
            if (key.size() > engine::Prefs::kMaxKeyBytes)
                fail(source, line, "\"pref\" is " + std::to_string(key.size()) + " bytes long; a key has at most " +
                                       std::to_string(engine::Prefs::kMaxKeyBytes));
            script.prefs.push_back({std::move(key), *n});
            continue;
        }
        if (j.contains("wait")) {
            allowOnly(j, {"wait"}, source, line);
            double s = number(j, "wait", source, line);
            if (s < 0) fail(source, line, "\"wait\" must not be negative");
            clock += s;
            waited += s;
            continue;
        }

        Action a;
        a.line = line;
        // For wait 2, tap, wait 1, tap at 5, wait 1, print: the first tap gets at 2 and after 2,
        // the second at 5 and after 1, marked absolute, and the print at 6 and after 1.
        a.at = clock;
        a.after = waited;
        if (j.contains("at")) {
            a.at = number(j, "at", source, line);
            a.absolute = true;
            if (a.at < 0) fail(source, line, "\"at\" must not be negative");
            // The margin takes up rounding in the summed waits: three waits of 0.1 add up to
            // slightly more than 0.3, and "at": 0.3 must still be accepted after them.
            if (a.at + 1e-9 < clock)
                fail(source, line, "\"at\": " + json(a.at).dump() + " goes back in time: the lines before it end at " +
                                       json(clock).dump() + " s at the earliest");
        }
        // The first action key found decides the kind. A second one on the same line, such as
        // "tap" beside "touch", is then refused as an unknown key.
        if (j.contains("touch")) {
            allowOnly(j, {"at", "touch", "finger", "x", "y"}, source, line);
            std::string phase = text(j, "touch", source, line);
            if (phase == "down") a.kind = Action::Kind::TouchDown;
            else if (phase == "move") a.kind = Action::Kind::TouchMove;
            else if (phase == "up") a.kind = Action::Kind::TouchUp;
            else
                fail(source, line,
                     "\"touch\" must be \"down\", \"move\" or \"up\", not \"" + engine::clipped(phase) + "\"");
            if (j.contains("finger")) {
                std::optional<std::int32_t> finger = engine::int32Of(j["finger"]);
                if (!finger || *finger < 0 || *finger > 9) fail(source, line, "\"finger\" must be 0 to 9");
                a.finger = *finger;
            }
            a.screen = {single(j, "x", source, line), single(j, "y", source, line)};
        } else if (j.contains("tap")) {
            allowOnly(j, {"at", "tap"}, source, line);
            a.kind = Action::Kind::Tap;
            a.target = text(j, "tap", source, line);
        } else if (j.contains("call")) {
            allowOnly(j, {"at", "call"}, source, line);
            a.kind = Action::Kind::Call;
            a.target = text(j, "call", source, line);
            // Only the form is checked; nothing here tells whether the object or its op exists.
            checkMemberRef(a.target, "op", source, line);
        } else if (j.contains("print")) {
            allowOnly(j, {"at", "print"}, source, line);
            a.kind = Action::Kind::Print;
            a.target = text(j, "print", source, line);  // checked against the game's types by the runner
        } else if (j.contains("walk_to")) {
            allowOnly(j, {"at", "walk_to", "radius", "timeout"}, source, line);
            a.kind = Action::Kind::WalkTo;
            const json& to = j["walk_to"];
            if (to.is_string()) {
                a.target = text(j, "walk_to", source, line);
            } else if (to.is_array() && to.size() == 3 && std::all_of(to.begin(), to.end(), [](const json& n) { return n.is_number(); })) {
                // toPoint tells the two forms apart; target stays empty for a point.
                a.toPoint = true;
                a.point = {singleOf(to[0], "walk_to", source, line), singleOf(to[1], "walk_to", source, line),
                           singleOf(to[2], "walk_to", source, line)};
            } else {
                fail(source, line, "\"walk_to\" must be an object path or [x, y, z]");
            }
            if (j.contains("radius")) a.radius = single(j, "radius", source, line);
            if (j.contains("timeout")) a.timeout = single(j, "timeout", source, line);
            // Tested after both keys are read, so the defaults of 1.5 and 30 pass through the same
            // check. Zero is refused too.
            if (a.radius <= 0 || a.timeout <= 0) fail(source, line, "\"radius\" and \"timeout\" must be positive");
        } else if (j.contains("ads")) {
            parseAdAction(j, a, source, line);
        } else {
            fail(source, line, "no action: expected one of touch, tap, call, print, walk_to, ads, wait, pref");
        }
        script.actions.push_back(a);
        // For a walk this is its earliest start, not its end, which is unknown until the run. The
        // clock is thus a lower bound, and the real wait for the walk is left to the runner.
        clock = a.at;
        waited = 0.0;
    }
    return script;
}

// An empty file is no error: it gives an empty script.
Script loadScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(file.string() + ": cannot read the script file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseScript(buffer.str(), file.string());
}

}  // namespace sim

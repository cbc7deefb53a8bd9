// A headless run's script: JSON lines of timed actions, checked whole before anything runs.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"

namespace sim {

// A script that cannot run; the message names the file, the line and the reason.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Action {
    enum class Kind { TouchDown, TouchMove, TouchUp, Tap, Call, Print, WalkTo, Ads };
    Kind kind = Kind::Call;
    // When: `at` seconds after the run started when the line gives "at" (absolute), else `after`
    // seconds after the line before it was done (the waits between them). `at` is also the line's
    // earliest time on the script clock, which the parser keeps from going backwards.
    double at = 0.0;
    bool absolute = false;
    double after = 0.0;
    int line = 0;         // in the script file, for messages
    int finger = 0;       // touches
    engine::Vec2 screen;  // touches, in screen pixels
    std::string target;   // tap: object path; call: "path#Type.op"; print: "path#Type.field"; walk_to: path
    // walk_to: a point instead of an object, how close is close enough, and when to give up.
    bool toPoint = false;
    engine::Vec3 point;
    float radius = 1.5f;
    float timeout = 30.0f;
    bool on = true;  // ads: a forced outcome switched on or off (target: the tool's name)
};

struct PrefSetting {
    std::string key;
    int value = 0;
};

struct Script {
    std::vector<PrefSetting> prefs;  // applied before the scene starts
    std::vector<Action> actions;     // in file order, which is time order
};

// Lines: {"pref": KEY, "value": N} (before the run), {"wait": S} (moves the script clock on),
// and actions with an optional "at": S, the line's absolute time in seconds since the run started.
// Without "at" a line comes when the one before it was done, plus the waits in between; a line before
// a walk_to waits for that walk to end. A line whose "at" is earlier than the script clock at that
// line (the "at" of the lines before it plus the waits since) is refused: lines never go back in time.
//   {"touch": "down"|"move"|"up", "finger": F, "x": X, "y": Y}
//   {"tap": "/Canvas/Button"}   {"call": "/Officer#policemain.rankoff"}
//   {"print": "/Officer#policemain.detainee"}
//   {"walk_to": "/City/Prison1" | [x, y, z], "radius": R, "timeout": S}
//   {"ads": "no_fill" | "close_early" | "skip_cooldown" | ..., "on": false}   (see AdScript.hpp)
// walk_to plays as a player's thumb: a finger (8) goes down in the lower half of the screen and is dragged
// towards where the object tagged "police" should go, as the main camera shows it, until he stands
// within R units (on the ground) of the object or point, or S seconds are up; then the finger lifts and
// the trace says "arrived" or "timeout". The way is planned over the navigation mesh, round buildings.
// The actions after a walk wait for it: a "wait" after a walk counts from its end, and a line whose
// "at" passed during the walk is done as it ends (with a warning in the trace).
// Blank lines and lines starting with "//" are skipped.
Script parseScript(const std::string& text, const std::string& sourceName);
Script loadScript(const std::filesystem::path& file);

}  // namespace sim

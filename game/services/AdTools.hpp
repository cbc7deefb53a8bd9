// Developer tools for the ads, one small API for every front end (the runner's script and options, the
// desktop's ad menu, the inspector): force what the simulated network does next, skip the interstitial
// cooldown, and forget the first-ad announcement ("mc") or the consent answer ("gdrp") to see a first
// run's ads again. Nothing of it is reachable from the game's own UI.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

enum class AdTool {
    NoFill,             // switch: every load fails with no fill
    DisplayFailure,     // switch: every show fails to display
    CloseEarly,         // switch: the viewer closes every full-screen ad before its end
    RewardAfterHidden,  // switch: a watched video's reward comes after its hidden event
    SlowStart,          // switch: the ad service's start-up takes kSlowStartSeconds
    Normal,             // every switch off
    SkipCooldown,       // the interstitial cooldown is over now
    ResetMc,            // "mc" = 0: the first interstitial is announced again
    ResetGdrp,          // "gdrp" = 0: the consent panel asks again (at once, if it is on screen's scene)
};

struct AdToolInfo {
    AdTool tool;
    const char* name;   // as scripts and options write it: "no_fill"
    const char* label;  // for menus, Chinese and English: "无广告 No fill"
    bool isSwitch;
};

// Long enough that a player leaves the loading screen (about 7 s) before the service is up.
constexpr double kSlowStartSeconds = 20.0;

// Every tool, in menu order.
std::span<const AdToolInfo> adTools();
const AdToolInfo& adToolInfo(AdTool tool);
std::optional<AdTool> adToolFromName(std::string_view name);
// "no_fill, display_failure, ...": the names, for messages.
std::string adToolNames();

// Switches a forced outcome on (or off), or does a one-off action (on is ignored). False, after a
// warning that names what is missing, when the engine has nothing to act on (no simulated network, no
// interstitial manager, no preference store).
bool applyAdTool(engine::Engine& engine, AdTool tool, bool on = true);
// Whether a switch is on; false for the one-off actions.
bool adToolOn(engine::Engine& engine, AdTool tool);

}  // namespace game

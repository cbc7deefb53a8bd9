/*
 * Looks developer tools up in one constant table and carries them out on whatever the engine
 * provides. Switches and Normal edit the forced outcomes of the simulated ad network, SkipCooldown
 * goes to the live interstitial manager, and the two resets write to the preference store. No
 * state is kept here: adToolOn reads a switch back from the network itself.
 */
#include "game/services/AdTools.hpp"

#include <array>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/LocalAdService.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/intializeadsdk.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

namespace {

// A tool without a row gets the first one from adToolInfo. That row is a switch, so applyAdTool
// would end in its default case and clear the forced outcomes.
constexpr std::array<AdToolInfo, 9> kTools{{
    {AdTool::NoFill, "no_fill", "无广告 No fill", true},
    {AdTool::DisplayFailure, "display_failure", "展示失败 Display failure", true},
    {AdTool::CloseEarly, "close_early", "提前关闭 Close early", true},
    {AdTool::RewardAfterHidden, "reward_after_hidden", "奖励晚到 Reward after hidden", true},
    {AdTool::SlowStart, "slow_start", "启动缓慢 Slow start-up", true},
    {AdTool::Normal, "normal", "恢复正常 All normal", false},
    {AdTool::SkipCooldown, "skip_cooldown", "跳过冷却 Skip cooldown", false},
    {AdTool::ResetMc, "reset_mc", "重置首次广告 Reset \"mc\"", false},
    {AdTool::ResetGdrp, "reset_gdrp", "重置同意 Reset \"gdrp\"", false},
}};

// Returns false so that a caller can warn and give up in one statement.
bool missing(const AdToolInfo& info, const char* what) {
    engine::log::warning(std::string("ad tools: ") + info.name + " needs " + what + "; nothing was done");
    return false;
}

// The consent component of the loaded scenes, if one is there.
intializeadsdk* findConsent(engine::Engine& engine) {
    // The active scene is searched before the persistent one, and the first match wins.
    for (engine::Scene* scene : {&engine.scenes().active(), &engine.scenes().persistent()})
        for (engine::SceneObject* root : scene->roots())
            if (auto* sdk = root->getComponentInChildren<intializeadsdk>(true)) return sdk;
    return nullptr;
}

}  // namespace

std::span<const AdToolInfo> adTools() { return kTools; }

const AdToolInfo& adToolInfo(AdTool tool) {
    for (const AdToolInfo& info : kTools)
        if (info.tool == tool) return info;
    return kTools.front();
}

std::optional<AdTool> adToolFromName(std::string_view name) {
    // The match is exact, case included: "no_fill" gives NoFill, "No_Fill" gives nullopt.
    for (const AdToolInfo& info : kTools)
        if (name == info.name) return info.tool;
    return std::nullopt;
}

std::string adToolNames() {
    std::string names;
    for (const AdToolInfo& info : kTools) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    return names;
}

bool applyAdTool(engine::Engine& engine, AdTool tool, bool on) {
    const AdToolInfo& info = adToolInfo(tool);
    auto* ads = engine.find<engine::LocalAdService>();
    if (info.isSwitch || tool == AdTool::Normal) {
        if (!ads) return missing(info, "the simulated ad network");
        // A copy of the current outcomes is edited and set back whole, so turning one switch on
        // leaves the others as they were.
        engine::LocalAdService::Forced forced = ads->forced();
        switch (tool) {
            case AdTool::NoFill: forced.noFill = on; break;
            case AdTool::DisplayFailure: forced.displayFailure = on; break;
            case AdTool::CloseEarly: forced.closeEarly = on; break;
            case AdTool::RewardAfterHidden: forced.rewardAfterHidden = on; break;
            case AdTool::SlowStart: forced.slowStartSeconds = on ? kSlowStartSeconds : 0.0; break;
            // Normal lands here: a fresh Forced drops what was set, whatever `on` says.
            default: forced = {}; break;
        }
        ads->setForced(forced);
        return true;
    }
    if (tool == AdTool::SkipCooldown) {
        if (!InterstitialManager::Instance) return missing(info, "an InterstitialManager in the scene");
        InterstitialManager::Instance->skipCooldown();
        return true;
    }
    // Only the two resets get this far; both work on the stored record and need no ad network.
    auto* prefs = engine.find<engine::Prefs>();
    if (!prefs) return missing(info, "the preference store");
    LevelLoader record(*prefs);
    if (tool == AdTool::ResetMc) {
        record.mc = 0;
        record.SaveMC();
        return true;
    }
    record.gdrp = intializeadsdk::kNotAsked;
    record.SaveGDrp();
    // The stored answer is reset first, then a loaded consent component is told. Without one the
    // reset still counts as done.
    if (intializeadsdk* consent = findConsent(engine)) consent->forget();
    return true;
}

bool adToolOn(engine::Engine& engine, AdTool tool) {
    auto* ads = engine.find<engine::LocalAdService>();
    if (!ads) return false;
    const engine::LocalAdService::Forced& f = ads->forced();
    switch (tool) {
        case AdTool::NoFill: return f.noFill;
        case AdTool::DisplayFailure: return f.displayFailure;
        case AdTool::CloseEarly: return f.closeEarly;
        case AdTool::RewardAfterHidden: return f.rewardAfterHidden;
        case AdTool::SlowStart: return f.slowStartSeconds > 0.0;
        // Normal and the one-off actions have no lasting state to report.
        default: return false;
    }
}

}  // namespace game

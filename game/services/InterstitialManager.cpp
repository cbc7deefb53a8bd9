/*
 * Keeps an interstitial loaded and shows it when the gates allow. Load events drive one loop: a
 * failure schedules another load, and an ad that was hidden or failed to display is followed by
 * the next load. Requests come in through ShowInterstitialAd, which checks "mc" and the cooldown;
 * the announcement runs a countdown and then shows without those checks. Both paths end in
 * showIfReady, which talks to the service and sends the reports. The unit id is read in awake, and
 * until then loading and showing do nothing.
 */
#include "game/services/InterstitialManager.hpp"

#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/ServiceConfig.hpp"
#include "game/services/ServiceLookup.hpp"
#include "game/services/adAnnounce.hpp"

namespace game {

namespace {
// Four steps of 0.65 s make the countdown last about 2.6 s.
constexpr int kCountdownFrom = 4;
constexpr float kCountdownStepSeconds = 0.65f;
constexpr float kShownSeconds = 1.0f;

}  // namespace

void InterstitialManager::awake() {
    // A later copy leaves before configured_ is set, so it can neither load nor show an ad, and
    // its onDestroy leaves Instance alone.
    if (Instance && Instance != this) {
        // The survivor keeps its own overlays (they travel with it), so nothing is handed over.
        scene().destroy(object());
        return;
    }
    Instance = this;
    dropRefsLeftBehind();
    engine().scenes().keepOnLoad(object());
    if (auto* config = findService<engine::ServiceConfig>(*this, "service configuration")) {
        adUnitId_ = config->interstitialAdUnitId;
        configured_ = true;
    }
}

void InterstitialManager::dropRefsLeftBehind() {
    // An overlay outside the surviving subtree would be destroyed with its scene while the manager lives
    // on and keeps pointing at it.
    if (adAnnounce && !travelsWith(adAnnounce->object(), object())) {
        engine::log::warning("InterstitialManager on " + object().path() + ": adAnnounce " + adAnnounce->object().path() +
                             " is not below the manager's root and would not survive a scene load; it is not used");
        adAnnounce.reset();
    }
    if (mcanim && !travelsWith(*mcanim, object())) {
        engine::log::warning("InterstitialManager on " + object().path() + ": mcanim " + mcanim->path() +
                             " is not below the manager's root and would not survive a scene load; it is not used");
        mcanim.reset();
    }
}

void InterstitialManager::start() { InitializeInterstitialAds(); }

void InterstitialManager::onDestroy() {
    // The handlers capture this, so they must go before the manager does.
    subscriptions_.clear();
    if (Instance == this) Instance = nullptr;
}

void InterstitialManager::InitializeInterstitialAds() {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (!ads || !configured_) return;
    // Dropping the old handlers first keeps a repeated call from counting failures and reporting
    // displays twice.
    subscriptions_.clear();
    subscriptions_.push_back(ads->onInterstitialLoaded([this](const std::string&, const engine::AdInfo&) { retryAttempt = 0; }));
    subscriptions_.push_back(ads->onInterstitialLoadFailed([this](const std::string&, const engine::AdError& error) {
        // Counted before the delay is computed, so the first failure asks for the delay of attempt
        // 1. A successful load sets the count back to 0.
        retryAttempt += 1;
        engine::log::info(std::string("[InterstitialManager] interstitial load failed (") + engine::toString(error.code) +
                          "), retrying in " + std::to_string(static_cast<int>(retryDelaySeconds(retryAttempt))) + " s");
        // The delayed call finds its target by name, so this string must match the operation
        // registered in describe.
        invoke("LoadInterstitial", retryDelaySeconds(retryAttempt));
    }));
    subscriptions_.push_back(ads->onInterstitialDisplayed(
        [this](const std::string&, const engine::AdInfo&) { report("video_ads_watch", "watched", "true"); }));
    subscriptions_.push_back(ads->onInterstitialClicked([](const std::string&, const engine::AdInfo&) {}));
    subscriptions_.push_back(ads->onInterstitialHidden([this](const std::string&, const engine::AdInfo&) {
        showing = false;
        LoadInterstitial();
    }));
    // A failed display is treated like a closed ad: the flag is cleared and a new load starts at
    // once, without the retry delay.
    subscriptions_.push_back(ads->onInterstitialDisplayFailed([this](const std::string&, const engine::AdError&, const engine::AdInfo&) {
        showing = false;
        LoadInterstitial();
    }));
    LoadInterstitial();
}

void InterstitialManager::LoadInterstitial() {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (!ads || !configured_) return;
    ads->loadInterstitial(adUnitId_);
}

bool InterstitialManager::ShowInterstitialAd() {
    levelLoader.LoadMC();
    levelLoader.LoadStage();
    // The request that triggers the announcement shows nothing itself. The announcement has just
    // restarted the cooldown, so with a cooldown above 0 one of the next two checks returns false,
    // and the ad comes from the countdown instead.
    if (levelLoader.mc == 0 && levelLoader.stage > 1) ShowInterstitialAd2();
    if (levelLoader.mc <= 0) return false;
    // With the last use at 100 and a cooldown of 37, a request at 136.9 is refused and one at 137
    // passes. The last use starts at 0, so requests before game second 37 are refused too.
    if (time().time() < m_LastTimeUsed + m_CoolDownTime) {
        engine::log::warning("[InterstitialManager] ShowInterstitialAd : Cooldown is not finished yet. skipping");
        return false;
    }
    return showIfReady(true);
}

bool InterstitialManager::ShowInterstitialAd2() {
    m_LastTimeUsed = time().time();
    // One countdown at a time: the rank-2 call and a request can both announce within a moment, and two
    // countdowns would fight over the labels and ask for two ads.
    if (countdown_) stopRoutine(countdown_);
    countdown_ = startRoutine(DoCheck());
    if (mcanim) {
        mcanim->setActive(true);
        if (auto* animator = mcanim->getComponent<engine::Animator>()) animator->play("mcanim");
    }
    // Opens the "mc" gate for later requests, whether or not an ad is ready when the countdown
    // ends.
    levelLoader.add(Key::mc, 1);
    return true;
}

// The cooldown already restarted when the announcement began, so with 37 s and a 2.6 s countdown
// about 34.4 s are left when this ad is due.
bool InterstitialManager::ShowInterstitialAd1() { return showIfReady(false); }

engine::Routine InterstitialManager::DoCheck() {
    for (int counter = kCountdownFrom; counter > 0; --counter) {
        if (adAnnounce) adAnnounce->showCountdown(counter);
        co_await engine::wait(kCountdownStepSeconds);
    }
    if (adAnnounce) adAnnounce->hideCountdown();
    // Cleared before the ad is requested, so a later announcement does not try to stop a routine
    // that is past its countdown.
    countdown_ = {};
    ShowInterstitialAd1();
    // Hides the banner even when no ad was ready to show.
    if (mcanim) mcanim->setActive(false);
}

bool InterstitialManager::showIfReady(bool restartCooldown) {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (!ads || !configured_) return false;
    if (ads->isFullScreenAdShowing()) {
        // The service would refuse it: reporting it available and started would count an ad never seen.
        engine::log::warning("[InterstitialManager] ShowInterstitialAd while a full-screen ad is on screen; skipping");
        return false;
    }
    if (!ads->isInterstitialReady(adUnitId_)) {
        report("video_ads_available", "not_available", "false");
        return false;
    }
    // Restarted only after the readiness check, so a request that finds no ad does not cost the
    // player's next one a full cooldown.
    if (restartCooldown) m_LastTimeUsed = time().time();
    engine::log::info("[InterstitialManager] ShowInterstitialAd: Showing...");
    ads->showInterstitial(adUnitId_, textOf(interstitial.find("placement")));
    // Stays set until the hidden or display-failed event clears it, unlike shown, which a timer
    // resets after 1 s.
    showing = true;
    // These two reports go out with the request to show; "video_ads_watch" waits for the displayed
    // event.
    report("video_ads_available", "success", "true");
    report("video_ads_started", "start", "true");
    shown = true;
    invoke("shownoff", kShownSeconds);
    return true;
}

void InterstitialManager::shownoff() { shown = false; }

// At game second 50 with a cooldown of 37 the last use becomes 13, and 50 < 13 + 37 no longer
// holds. The "mc" gate still applies.
void InterstitialManager::skipCooldown() { m_LastTimeUsed = time().time() - m_CoolDownTime; }

// Writes into the shared dictionary, so both values stay there until the next report, while
// "placement" remains as the caller set it.
void InterstitialManager::report(const char* event, const char* result, const char* connection) {
    interstitial.set("connection", connection);
    interstitial.set("result", result);
    reportAnalytics(*this, event, interstitial);
}

// "LoadInterstitial" and "shownoff" are also the names the delayed calls use. The two show
// operations go through wrappers that drop the bool result.
void InterstitialManager::describe(engine::TypeBuilder<InterstitialManager>& t) {
    t.field("m_CoolDownTime", &InterstitialManager::m_CoolDownTime, {.min = 0, .unit = "seconds"})
        .state("m_LastTimeUsed", &InterstitialManager::m_LastTimeUsed)
        .state("retryAttempt", &InterstitialManager::retryAttempt)
        .state("shown", &InterstitialManager::shown)
        .state("showing", &InterstitialManager::showing)
        .field("adAnnounce", &InterstitialManager::adAnnounce)
        .field("mcanim", &InterstitialManager::mcanim)
        .op("ShowInterstitialAd", &InterstitialManager::requestFromScene)
        .op("ShowInterstitialAd2", &InterstitialManager::announceFromScene)
        .op("LoadInterstitial", &InterstitialManager::LoadInterstitial)
        .op("InitializeInterstitialAds", &InterstitialManager::InitializeInterstitialAds)
        .op("shownoff", &InterstitialManager::shownoff)
        .op("skipCooldown", &InterstitialManager::skipCooldown);
}

}  // namespace game

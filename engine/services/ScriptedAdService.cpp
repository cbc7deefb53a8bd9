/*
 * Records the calls made to it and leaves the outcome of loads and accepted shows to whoever
 * drives it. A full-screen ad moves through three places: doLoad() queues its key in pending_,
 * resolveLoad() moves a filled one to ready_, and doShow() takes it from there into show_.
 * display() and finishShow() then send the events, and finishShow() frees show_ for the next ad.
 * Banners are kept in a list of their own, without a load queue.
 */
#include "engine/services/ScriptedAdService.hpp"

#include <algorithm>

namespace engine {

namespace {

const char* onOff(bool value) { return value ? "true" : "false"; }

std::string colourText(const Color& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

}  // namespace

ScriptedAdService::ScriptedAdService(MainThreadQueue& queue) : AdService(queue) {}

int ScriptedAdService::count(const std::string& op) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&op](const Call& call) { return call.op == op; }));
}

bool ScriptedAdService::completeInitialization(const std::string& countryCode) {
    // Needs an earlier initialize() and succeeds once; a second call is refused, so the
    // initialised event is not sent twice.
    if (!initializeCalled_ || initialized_) return false;
    initialized_ = true;
    countryCode_ = countryCode;
    initializedEvent_.emit(SdkConfiguration{countryCode});
    return true;
}

bool ScriptedAdService::resolveLoad(AdFormat format, bool filled, AdErrorCode failure) {
    // Takes the oldest pending load of this format, whatever its ad unit. With rewarded A,
    // interstitial B and rewarded C pending, two calls for Rewarded resolve A and then C, and B
    // stays pending.
    auto it = std::find_if(pending_.begin(), pending_.end(), [format](const Key& key) { return key.format == format; });
    if (it == pending_.end()) return false;
    // Copied because erase() invalidates the iterator while the key is still needed for ready_ and
    // the event.
    const Key key = *it;
    pending_.erase(it);
    FullScreenEvents& events = fullScreenEvents(format);
    if (filled) {
        ready_.push_back(key);
        events.loaded.emit(key.adUnitId, AdInfo{key.adUnitId, "scripted", {}, 0.0});
    } else {
        events.loadFailed.emit(key.adUnitId, AdError{failure, "scripted load failure"});
    }
    return true;
}

int ScriptedAdService::pendingLoads(AdFormat format) const {
    return static_cast<int>(std::count_if(pending_.begin(), pending_.end(), [format](const Key& key) { return key.format == format; }));
}

void ScriptedAdService::makeReady(AdFormat format, const std::string& adUnitId) {
    // Skips the load and sends no loaded event. A key that is already ready is not added again,
    // since doShow() removes a single entry.
    if (!doIsReady(format, adUnitId)) ready_.push_back(Key{format, adUnitId});
}

bool ScriptedAdService::display() {
    // The displayed flag limits the event to one per show, which lets finishShow() call this
    // without checking first.
    if (!show_ || show_->displayed) return false;
    show_->displayed = true;
    fullScreenEvents(show_->format).displayed.emit(show_->adUnitId, info(*show_));
    return true;
}

bool ScriptedAdService::finishShow(ShowOutcome outcome) {
    if (!show_) return false;
    FullScreenEvents& events = fullScreenEvents(show_->format);
    if (outcome == ShowOutcome::DisplayFailed) {
        if (show_->displayed) return false;  // an ad on screen can no longer fail to display
        events.displayFailed.emit(show_->adUnitId, AdError{AdErrorCode::DisplayFailed, "scripted display failure"},
                                  info(*show_));
        show_.reset();
        return true;
    }
    // Sends displayed if the caller has not done so through display(), so hidden is never sent
    // without it; otherwise this does nothing.
    display();
    // For a rewarded ad, Watched gives displayed, reward, hidden; WatchedRewardAfterHidden gives
    // displayed, hidden, reward; ClosedEarly gives displayed, hidden. An interstitial gets no
    // reward with any outcome.
    const bool rewards = outcome != ShowOutcome::ClosedEarly && show_->format == AdFormat::Rewarded;
    auto reward = [&] { rewardedEvents_.rewardReceived.emit(show_->adUnitId, AdReward{"reward", 1}, info(*show_)); };
    if (rewards && outcome == ShowOutcome::Watched) reward();
    events.hidden.emit(show_->adUnitId, info(*show_));
    if (rewards && outcome == ShowOutcome::WatchedRewardAfterHidden) reward();
    // Cleared last, because the events and the reward lambda above read from it.
    show_.reset();
    return true;
}

void ScriptedAdService::sendReward(const std::string& adUnitId, AdReward reward, AdInfo details) {
    // Works with no show in progress. Only an empty ad unit in details is filled in; a different
    // one is kept, so the event can carry two ids that disagree.
    if (details.adUnitId.empty()) details.adUnitId = adUnitId;
    rewardedEvents_.rewardReceived.emit(adUnitId, std::move(reward), std::move(details));
}

void ScriptedAdService::sendClick(AdFormat format, const std::string& adUnitId) {
    AdInfo details{adUnitId, "scripted", {}, 0.0};
    // Banner clicks use their own event set, and a medium rectangle click is dropped without an
    // event.
    if (format == AdFormat::Banner) {
        bannerEvents_.clicked.emit(adUnitId, details);
    } else if (format != AdFormat::MediumRectangle) {
        fullScreenEvents(format).clicked.emit(adUnitId, details);
    }
}

void ScriptedAdService::payRevenue(AdFormat format, AdInfo details) {
    // Copied out first: details is moved in the same call that passes the id, and the order in
    // which arguments are evaluated is not fixed.
    const std::string adUnitId = details.adUnitId;
    revenueEvent(format).emit(adUnitId, std::move(details));
}

bool ScriptedAdService::resolveBannerLoad(const std::string& adUnitId, bool filled) {
    // Unlike resolveLoad(), this needs no pending request. The banner only has to exist, so
    // repeated calls can imitate refreshes.
    if (!banner(adUnitId)) return false;
    if (filled) {
        bannerEvents_.loaded.emit(adUnitId, AdInfo{adUnitId, "scripted", {}, 0.0});
    } else {
        bannerEvents_.loadFailed.emit(adUnitId, AdError{AdErrorCode::NoFill, "scripted load failure"});
    }
    return true;
}

// Returns a copy, so the caller holds a snapshot that later banner calls do not change.
std::optional<ScriptedAdService::BannerState> ScriptedAdService::banner(const std::string& adUnitId) const {
    for (const auto& [id, state] : banners_) {
        if (id == adUnitId) return state;
    }
    return std::nullopt;
}

void ScriptedAdService::setSdkKey(const Secret& key) {
    sdkKey_ = key;
    // The call log gets only the redacted form, as its entries may be printed or compared.
    record("setSdkKey", {}, key.redacted());
}

void ScriptedAdService::initialize() {
    initializeCalled_ = true;
    record("initialize");
}

void ScriptedAdService::setHasUserConsent(bool consent) {
    consent_ = consent;
    record("setHasUserConsent", {}, onOff(consent));
}

void ScriptedAdService::setIsAgeRestrictedUser(bool restricted) {
    ageRestricted_ = restricted;
    record("setIsAgeRestrictedUser", {}, onOff(restricted));
}

void ScriptedAdService::createBanner(const std::string& adUnitId, BannerPosition position) {
    record("createBanner", adUnitId, toString(position));
    // Creating an existing id again starts over: its extras, background and shown flag are lost,
    // and it moves to the end of the list.
    std::erase_if(banners_, [&adUnitId](const auto& entry) { return entry.first == adUnitId; });
    BannerState state;
    state.position = position;
    banners_.emplace_back(adUnitId, state);
}

void ScriptedAdService::setBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    // Recorded even when no such banner exists, in which case the loop changes nothing. A repeated
    // key is appended and does not replace the earlier value.
    record("setBannerExtraParameter", adUnitId, key + "=" + value);
    for (auto& [id, state] : banners_) {
        if (id == adUnitId) state.extras.emplace_back(key, value);
    }
}

void ScriptedAdService::setBannerBackgroundColor(const std::string& adUnitId, Color colour) {
    record("setBannerBackgroundColor", adUnitId, colourText(colour));
    for (auto& [id, state] : banners_) {
        if (id == adUnitId) state.background = colour;
    }
}

void ScriptedAdService::showBanner(const std::string& adUnitId) {
    record("showBanner", adUnitId);
    for (auto& [id, state] : banners_) {
        if (id == adUnitId) state.shown = true;
    }
}

void ScriptedAdService::hideBanner(const std::string& adUnitId) {
    record("hideBanner", adUnitId);
    for (auto& [id, state] : banners_) {
        if (id == adUnitId) state.shown = false;
    }
}

void ScriptedAdService::destroyBanner(const std::string& adUnitId) {
    record("destroyBanner", adUnitId);
    std::erase_if(banners_, [&adUnitId](const auto& entry) { return entry.first == adUnitId; });
}

void ScriptedAdService::record(std::string op, std::string adUnitId, std::string argument) {
    calls_.push_back(Call{std::move(op), std::move(adUnitId), std::move(argument)});
}

void ScriptedAdService::doLoad(AdFormat format, const std::string& adUnitId) {
    // Recorded before the duplicate check, so count() includes requests for a unit that is already
    // pending or ready, although those queue nothing.
    record(format == AdFormat::Rewarded ? "loadRewarded" : "loadInterstitial", adUnitId);
    const Key key{format, adUnitId};
    const bool pending = std::find(pending_.begin(), pending_.end(), key) != pending_.end();
    if (pending || doIsReady(format, adUnitId)) return;
    pending_.push_back(key);
}

bool ScriptedAdService::doIsReady(AdFormat format, const std::string& adUnitId) const {
    return std::find(ready_.begin(), ready_.end(), Key{format, adUnitId}) != ready_.end();
}

void ScriptedAdService::doShow(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    record(format == AdFormat::Rewarded ? "showRewarded" : "showInterstitial", adUnitId, placement);
    ShowRequest request{format, adUnitId, placement, false};
    auto fail = [&](AdErrorCode code, const char* message) {
        fullScreenEvents(format).displayFailed.emit(adUnitId, AdError{code, message}, info(request));
    };
    // Checked before readiness, so a refused show leaves both the current ad and the requested
    // unit's ready entry untouched.
    if (show_) return fail(AdErrorCode::AlreadyShowing, "another full-screen ad is showing");
    auto it = std::find(ready_.begin(), ready_.end(), Key{format, adUnitId});
    if (it == ready_.end()) return fail(AdErrorCode::NotReady, "no ad is loaded");
    // A loaded ad serves one show. The entry is used up here, even if finishShow() later reports a
    // display failure, and the unit needs a new load.
    ready_.erase(it);
    // No event is sent yet; the accepted show waits for display() or finishShow().
    show_ = request;
}

AdInfo ScriptedAdService::info(const ShowRequest& request) const {
    return AdInfo{request.adUnitId, "scripted", request.placement, 0.0};
}

}  // namespace engine

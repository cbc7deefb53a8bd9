/*
 * Simulates an ad network in which time moves only through advance(): initialisation, loads, the
 * showing ad and banner refreshes are countdowns that it lowers. Requests set up state and start a
 * countdown; a later advance() settles the outcome, emits the event and writes a trace entry. A
 * full-screen unit goes from Idle to Loading to Ready and back to Idle when shown, while one
 * showing_ slot holds the ad on screen. Chance comes from one seeded sequence read through draw(),
 * so the order of calls that draw decides the results. setForced() overrides outcomes without
 * taking draws from that sequence.
 */
#include "engine/services/LocalAdService.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.hpp"

namespace engine {

LocalAdService::LocalAdService(MainThreadQueue& queue, LocalAdSettings settings)
    : AdService(queue), settings_(std::move(settings)), random_(settings_.seed) {}

void LocalAdService::setSdkKey(const Secret& key) { sdkKey_ = key; }

// Only starts the wait; advance() sets sdkReady_ when it runs out. Without a key nothing starts,
// and a call while waiting or once ready changes nothing.
void LocalAdService::initialize() {
    if (sdkKey_.empty()) {
        log::error("ad service: initialize() without an SDK key; set ads.sdk_key in the services settings");
        return;
    }
    if (initializing_ || sdkReady_) return;
    initializing_ = true;
    initLeft_ = std::max(settings_.initLatency, forced_.slowStartSeconds);
}

void LocalAdService::setForced(const Forced& forced) {
    // A start already under way can be lengthened but not shortened: with 0.5 s left,
    // slowStartSeconds of 3 makes it 3, and 0 leaves 0.5.
    if (initializing_) initLeft_ = std::max(initLeft_, forced.slowStartSeconds);
    forced_ = forced;
    std::string names;
    auto add = [&names](bool on, const char* name) {
        if (!on) return;
        if (!names.empty()) names += ",";
        names += name;
    };
    add(forced_.noFill, "no_fill");
    add(forced_.displayFailure, "display_failure");
    add(forced_.closeEarly, "close_early");
    add(forced_.rewardAfterHidden, "reward_after_hidden");
    add(forced_.slowStartSeconds > 0.0, "slow_start");
    trace("forced", std::nullopt, {}, names.empty() ? "none" : names.c_str());
}

std::string LocalAdService::countryCode() const { return sdkReady_ ? settings_.countryCode : std::string(); }

void LocalAdService::advance(double seconds) {
    seconds = std::max(seconds, 0.0);
    time_ += seconds;

    // Comes before the loads so that a load ending in the same step already finds the service
    // ready.
    if (initializing_) {
        initLeft_ -= seconds;
        if (initLeft_ <= 0.0) {
            initializing_ = false;
            sdkReady_ = true;
            initializedEvent_.emit(SdkConfiguration{settings_.countryCode});
            trace("initialized", std::nullopt);
        }
    }

    for (Unit& unit : units_) {
        if (unit.state != UnitState::Loading) continue;
        // Loads count down even before initialisation; one that ends too soon fails with
        // NotInitialized instead of waiting.
        unit.loadLeft -= seconds;
        if (unit.loadLeft > 0.0) continue;
        FullScreenEvents& events = fullScreenEvents(unit.format);
        // fills was drawn at the request, but forced_.noFill is read now, so forcing it also fails
        // loads already under way.
        if (sdkReady_ && unit.fills && !forced_.noFill) {
            unit.state = UnitState::Ready;
            events.loaded.emit(unit.adUnitId, info(unit.adUnitId, {}));
            trace("loaded", unit.format);
            continue;
        }
        unit.state = UnitState::Idle;
        AdError error = sdkReady_ ? AdError{AdErrorCode::NoFill, "no ad to offer"}
                                  : AdError{AdErrorCode::NotInitialized, "the ad service is not initialised"};
        events.loadFailed.emit(unit.adUnitId, error);
        trace("load_failed", unit.format, {}, "", error.code);
    }

    if (showing_) {
        shownFor_ += seconds;
        showing_->secondsLeft = std::max(0.0, showing_->duration - shownFor_);
        // Forced, the viewer leaves even a short ad before its end: halfway at the latest.
        const double closeAfter = forced_.closeEarly ? std::min(settings_.closeAfterSeconds, showing_->duration * 0.5)
                                                     : settings_.closeAfterSeconds;
        // An ad no longer than closeAfter runs to its end. This is tested before the normal end,
        // so a single 12 s step over a 10 s ad closing at 5 s still counts as closed early.
        const bool closesEarly = (settings_.viewer == ViewerPolicy::CloseEarly || forced_.closeEarly) &&
                                 closeAfter < showing_->duration && shownFor_ >= closeAfter;
        if (closesEarly) {
            finishShowing(false);
        } else if (showing_->secondsLeft <= 0.0) {
            finishShowing(true);
        }
    }

    for (Banner& banner : banners_) advanceBanner(banner, seconds);
}

bool LocalAdService::closeShowingAd() {
    if (!showing_) return false;
    finishShowing(false);
    return true;
}

bool LocalAdService::clickShowingAd() {
    if (!showing_) return false;
    fullScreenEvents(showing_->format)
        .clicked.emit(showing_->adUnitId, info(showing_->adUnitId, showing_->placement, revenueOf(showing_->format)));
    trace("clicked", showing_->format, showing_->placement);
    return true;
}

bool LocalAdService::clickBanner(const std::string& adUnitId) {
    Banner* banner = findBanner(adUnitId, "clickBanner");
    if (!banner || !banner->state.shown || !banner->state.loaded) return false;
    const AdInfo details = info(adUnitId, {}, settings_.bannerRevenue);
    // clicked, expanded and collapsed go out together, but one click leaves a single trace entry.
    bannerEvents_.clicked.emit(adUnitId, details);
    bannerEvents_.expanded.emit(adUnitId, details);
    bannerEvents_.collapsed.emit(adUnitId, details);
    trace("clicked", AdFormat::Banner);
    return true;
}

std::vector<LocalAdService::BannerState> LocalAdService::banners() const {
    std::vector<BannerState> states;
    for (const Banner& banner : banners_) states.push_back(banner.state);
    return states;
}

void LocalAdService::doLoad(AdFormat format, const std::string& adUnitId) {
    Unit* unit = findUnit(format, adUnitId);
    if (!unit) unit = &units_.emplace_back(Unit{.format = format, .adUnitId = adUnitId});
    // Loading or Ready: the request is dropped without a draw, so repeated requests do not shift
    // the random sequence.
    if (unit->state != UnitState::Idle) {
        trace("load_request", format, {}, "ignored");
        return;
    }
    unit->state = UnitState::Loading;
    unit->loadLeft = settings_.loadLatency;
    // Decided now rather than when the load ends, so this draw's place in the sequence follows the
    // order of requests, not of completions. draw() stays below 1, so a fillRate of 1 fills and 0
    // does not.
    unit->fills = draw() < settings_.fillRate;
    trace("load_request", format);
}

bool LocalAdService::doIsReady(AdFormat format, const std::string& adUnitId) const {
    const Unit* unit = findUnit(format, adUnitId);
    return unit && unit->state == UnitState::Ready;
}

void LocalAdService::doShow(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    trace("show", format, placement);
    FullScreenEvents& events = fullScreenEvents(format);
    auto fail = [&](AdErrorCode code, const char* message) {
        events.displayFailed.emit(adUnitId, AdError{code, message}, info(adUnitId, placement));
        trace("display_failed", format, placement, "", code);
    };
    // Checked before the unit is touched, so a refused show leaves a loaded ad Ready for later.
    if (showing_) return fail(AdErrorCode::AlreadyShowing, "another full-screen ad is showing");
    Unit* unit = findUnit(format, adUnitId);
    if (!unit || unit->state != UnitState::Ready) return fail(AdErrorCode::NotReady, "no ad is loaded");

    // Showing uses the loaded ad up, so a load requested while it runs fetches the next one.
    unit->state = UnitState::Idle;
    // The loaded ad is already spent here, so after a display failure the game has to load again
    // before it can show.
    const bool failsByChance = draw() < settings_.displayFailureRate;  // drawn either way: forcing keeps the sequence
    if (failsByChance || forced_.displayFailure) return fail(AdErrorCode::DisplayFailed, "the ad could not be shown");

    const double duration = format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    showing_ = ShowingAd{format, adUnitId, placement, duration, duration};
    shownFor_ = 0.0;
    // Called directly rather than queued, so game time can stop before doShow() returns.
    if (fullScreen_) fullScreen_(true);
    const double revenue = revenueOf(format);
    const AdInfo details = info(adUnitId, placement, revenue);
    events.displayed.emit(adUnitId, details);
    trace("displayed", format, placement);
    events.revenuePaid.emit(adUnitId, details);
    trace("revenue", format, placement, "", {}, revenue);
}

// Callers make sure an ad is showing. It is copied out first, since reset() destroys it, and the
// slot is cleared before the observer hears false.
void LocalAdService::finishShowing(bool watched) {
    const ShowingAd ad = *showing_;
    showing_.reset();
    if (fullScreen_) fullScreen_(false);
    FullScreenEvents& events = fullScreenEvents(ad.format);
    const AdInfo details = info(ad.adUnitId, ad.placement, revenueOf(ad.format));
    auto reward = [&] {
        rewardedEvents_.rewardReceived.emit(ad.adUnitId, AdReward{settings_.rewardLabel, settings_.rewardAmount}, details);
        trace("reward", ad.format, ad.placement);
    };
    // A reward needs a rewarded ad watched to its end. It normally comes before hidden;
    // rewardAfterHidden moves it behind.
    const bool rewards = watched && ad.rewarded();
    if (rewards && !forced_.rewardAfterHidden) reward();
    events.hidden.emit(ad.adUnitId, details);
    trace("hidden", ad.format, ad.placement, watched ? "watched" : "closed_early");
    if (rewards && forced_.rewardAfterHidden) reward();
}

void LocalAdService::createBanner(const std::string& adUnitId, BannerPosition position) {
    // Replacing starts from a fresh Banner, so extras, refresh interval and a load under way do
    // not carry over.
    if (Banner* existing = findUnitBanner(adUnitId)) {
        log::warning("ad service: a banner was created twice for one ad unit; the first one is replaced");
        *existing = Banner{};
        existing->state.adUnitId = adUnitId;
        existing->state.position = position;
        startBannerLoad(*existing);
    } else {
        Banner& banner = banners_.emplace_back();
        banner.state.adUnitId = adUnitId;
        banner.state.position = position;
        startBannerLoad(banner);
    }
    // Traced after startBannerLoad(), so load_request stands before banner_create in the trace.
    trace("banner_create", AdFormat::Banner, {}, toString(position));
}

void LocalAdService::setBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    Banner* banner = findBanner(adUnitId, "setBannerExtraParameter");
    if (!banner) return;
    banner->extras[key] = value;
    if (key != "ad_refresh_seconds") return;
    // strtod, not from_chars: the WebAssembly build's libc++ has no floating-point from_chars.
    char* end = nullptr;
    // strtod skips leading blanks, so they are refused here: end stays null and the check below
    // fails.
    const bool blankStart = value.empty() || std::isspace(static_cast<unsigned char>(value[0]));
    const double refresh = blankStart ? 0.0 : std::strtod(value.c_str(), &end);
    // The whole text must be a number above zero: "30" passes, "30s" stops at the s, and "0" or
    // "-5" fails the comparison, as NaN would.
    if (end != value.c_str() + value.size() || !(refresh > 0.0)) {
        log::warning("ad service: banner parameter ad_refresh_seconds needs a positive number of seconds; ignored");
        return;
    }
    banner->refreshSeconds = refresh;
    banner->refreshLeft = refresh;
}

void LocalAdService::setBannerBackgroundColor(const std::string& adUnitId, Color colour) {
    if (Banner* banner = findBanner(adUnitId, "setBannerBackgroundColor")) banner->state.background = colour;
}

void LocalAdService::showBanner(const std::string& adUnitId) {
    Banner* banner = findBanner(adUnitId, "showBanner");
    if (!banner) return;
    banner->state.shown = true;
    trace("banner_show", AdFormat::Banner);
    // An ad loaded while hidden pays on its first showing; hiding and showing it again pays
    // nothing more.
    if (banner->state.loaded && !banner->impressionPaid) payBannerImpression(*banner);
}

void LocalAdService::hideBanner(const std::string& adUnitId) {
    Banner* banner = findBanner(adUnitId, "hideBanner");
    if (!banner) return;
    // Hiding halts the refresh countdown where it stands, but a load under way still finishes.
    banner->state.shown = false;
    trace("banner_hide", AdFormat::Banner);
}

void LocalAdService::destroyBanner(const std::string& adUnitId) {
    if (!findBanner(adUnitId, "destroyBanner")) return;
    std::erase_if(banners_, [&adUnitId](const Banner& banner) { return banner.state.adUnitId == adUnitId; });
    trace("banner_destroy", AdFormat::Banner);
}

// A banner either waits for a load or counts towards its next refresh, not both in one step. With
// a 30 s interval and 1 s load latency, a shown banner gets a new ad about every 31 s while loads
// succeed.
void LocalAdService::advanceBanner(Banner& banner, double seconds) {
    if (!banner.loading) {
        // Like a real banner, it refreshes only while someone can see it.
        if (banner.refreshSeconds <= 0.0 || !banner.state.shown) return;
        banner.refreshLeft -= seconds;
        if (banner.refreshLeft <= 0.0) startBannerLoad(banner);
        return;
    }
    banner.loadLeft -= seconds;
    if (banner.loadLeft > 0.0) return;
    banner.loading = false;
    // Reset on success and failure alike, so a failed load is tried again after one full interval;
    // without an interval it is not retried.
    banner.refreshLeft = banner.refreshSeconds;
    const std::string& adUnitId = banner.state.adUnitId;
    if (sdkReady_ && banner.fills && !forced_.noFill) {
        banner.state.loaded = true;
        // Each new ad earns its own impression, at once if the banner is shown, otherwise in
        // showBanner().
        banner.impressionPaid = false;
        bannerEvents_.loaded.emit(adUnitId, info(adUnitId, {}, settings_.bannerRevenue));
        trace("loaded", AdFormat::Banner);
        if (banner.state.shown) payBannerImpression(banner);
        return;
    }
    // A failed refresh keeps the ad already on screen.
    AdError error = sdkReady_ ? AdError{AdErrorCode::NoFill, "no ad to offer"}
                              : AdError{AdErrorCode::NotInitialized, "the ad service is not initialised"};
    bannerEvents_.loadFailed.emit(adUnitId, error);
    trace("load_failed", AdFormat::Banner, {}, "", error.code);
}

// state.loaded is left alone, so the current ad stays up while the next one loads. The draw comes
// from the same sequence as full-screen loads.
void LocalAdService::startBannerLoad(Banner& banner) {
    banner.loading = true;
    banner.loadLeft = settings_.loadLatency;
    banner.fills = draw() < settings_.fillRate;
    trace("load_request", AdFormat::Banner);
}

void LocalAdService::payBannerImpression(Banner& banner) {
    banner.impressionPaid = true;
    bannerEvents_.revenuePaid.emit(banner.state.adUnitId, info(banner.state.adUnitId, {}, settings_.bannerRevenue));
    trace("revenue", AdFormat::Banner, {}, "", {}, settings_.bannerRevenue);
}

LocalAdService::Unit* LocalAdService::findUnit(AdFormat format, const std::string& adUnitId) {
    auto it = std::find_if(units_.begin(), units_.end(),
                           [&](const Unit& unit) { return unit.format == format && unit.adUnitId == adUnitId; });
    return it == units_.end() ? nullptr : &*it;
}

const LocalAdService::Unit* LocalAdService::findUnit(AdFormat format, const std::string& adUnitId) const {
    return const_cast<LocalAdService*>(this)->findUnit(format, adUnitId);
}

LocalAdService::Banner* LocalAdService::findUnitBanner(const std::string& adUnitId) {
    auto it = std::find_if(banners_.begin(), banners_.end(),
                           [&](const Banner& banner) { return banner.state.adUnitId == adUnitId; });
    return it == banners_.end() ? nullptr : &*it;
}

LocalAdService::Banner* LocalAdService::findBanner(const std::string& adUnitId, const char* operation) {
    Banner* banner = findUnitBanner(adUnitId);
    // The caller may have passed some other setting by mistake (the SDK key), so the id is not repeated.
    if (!banner) log::warning(std::string("ad service: ") + operation + " for a banner that was never created; ignored");
    return banner;
}

AdInfo LocalAdService::info(const std::string& adUnitId, const std::string& placement, double revenue) const {
    return AdInfo{adUnitId, settings_.networkName, placement, revenue};
}

double LocalAdService::revenueOf(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial: return settings_.interstitialRevenue;
        case AdFormat::Rewarded: return settings_.rewardedRevenue;
        case AdFormat::Banner: return settings_.bannerRevenue;
        case AdFormat::MediumRectangle: break;
    }
    return 0.0;
}

// A 64-bit value shifted by 11 keeps 53 bits, which a double holds exactly; scaling by 2^-53 gives
// 0 up to but not including 1.
double LocalAdService::draw() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

// Calls the trace at once, ahead of event callbacks still waiting in the queue. detail must not be
// null, since it is assigned to a string; an empty one is left out of the JSON.
void LocalAdService::trace(const char* event, std::optional<AdFormat> format, const std::string& placement, const char* detail,
                           std::optional<AdErrorCode> error, std::optional<double> revenue) const {
    if (!trace_) return;
    AdTraceEntry entry;
    entry.event = event;
    entry.format = format;
    entry.placement = placement;
    entry.detail = detail;
    entry.error = error;
    entry.revenue = revenue;
    // The network matters where money or fill is concerned.
    if (revenue || entry.event == "loaded") entry.network = settings_.networkName;
    trace_(entry);
}

}  // namespace engine

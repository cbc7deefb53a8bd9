// The one interstitial service of the run. Some thirty places ask it for an ad between actions; it alone
// decides: nothing until the first ad has been announced with a countdown, then at most one ad per
// cooldown (which every rewarded-video request restarts), and only when one is loaded.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/OrderedDict.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/Subscription.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class adAnnounce;

class InterstitialManager : public engine::Component {
public:
    // The first manager created; it survives scene loads and later copies destroy themselves.
    inline static InterstitialManager* Instance = nullptr;

    // Designer values. Both overlays must sit below the manager's root object, so that they travel with
    // it across scene loads; one placed elsewhere is dropped with a warning.
    // Seconds of game time between two interstitials. Game time stops while a full-screen ad shows, so
    // the cooldown counts play only: the seconds spent watching an ad (or a rewarded video) never count.
    float m_CoolDownTime = 37.0f;
    engine::Ref<game::adAnnounce> adAnnounce;    // the cooldown warning and first-ad countdown overlay
    engine::Ref<engine::SceneObject> mcanim;     // banner animated (state "mcanim") during the countdown

    LevelLoader levelLoader{this};
    int retryAttempt = 0;  // consecutive failed loads
    // Parameters of every interstitial report; callers overwrite "placement" before asking.
    engine::OrderedDict interstitial{{"ad_type", "interstitial"}, {"placement", "ad_on_play"}, {"result", "success"}, {"connection", "true"}};
    double m_LastTimeUsed = 0.0;  // game seconds of the last interstitial, announcement or video request
    bool shown = false;           // true for a second after an interstitial was shown
    bool showing = false;         // our interstitial is on screen

    // The gated show: makes the first-ad announcement once "stage" is above 1, then refuses while "mc"
    // is 0, during the cooldown (with a warning), while another full-screen ad is on screen (with a
    // warning, nothing reported) and when no ad is ready (reported as not available). True if shown.
    bool ShowInterstitialAd();
    // The first-ad announcement: restarts the cooldown, runs the 0:04..0:01 countdown that ends in
    // ShowInterstitialAd1, shows mcanim and adds 1 to "mc". Always true.
    bool ShowInterstitialAd2();
    // Shows an ad if one is ready, without the cooldown and without restarting it.
    bool ShowInterstitialAd1();
    // Developer tool: the cooldown is over now, so the next request may show an ad.
    void skipCooldown();
    // Subscribes to the interstitial events, then loads.
    void InitializeInterstitialAds();
    // Asks the service for an ad of the configured unit; also the delayed call "LoadInterstitial".
    void LoadInterstitial();

    void awake() override;
    void start() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<InterstitialManager>& t);

private:
    engine::Routine DoCheck();
    void shownoff();
    bool showIfReady(bool restartCooldown);
    void report(const char* event, const char* result, const char* connection);
    void dropRefsLeftBehind();
    // Buttons, the headless runner and delayed calls can only name operations without a result.
    void requestFromScene() { ShowInterstitialAd(); }
    void announceFromScene() { ShowInterstitialAd2(); }

    std::string adUnitId_;  // from the services' settings
    bool configured_ = false;
    engine::RoutineHandle countdown_;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

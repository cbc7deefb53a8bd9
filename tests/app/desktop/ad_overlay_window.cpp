// The desktop's ad overlay in a real window under Xvfb, clicked the way a player clicks it: the mouse
// moved over a button, pressed and released. Run by tests/app/desktop/xvfb_test.sh.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/desktop/DesktopGame.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/services/LocalAdService.hpp"
#include "game/services/RewardVideoManager.hpp"

namespace desktop {
namespace {

// Each test drives one DesktopGame through its frame loop and its SDL event queue, then reads
// three witnesses: the overlay's state, the ad service's events and the reward callback counted
// here. The component sits on a scene object and asks the reward manager for a video, as a shop
// button would. SetUp waits until a video has loaded, so a test can offer one at once. After an
// offer or a pushed event, frames must run before its effect can be checked.
class Offerer : public engine::Component {
public:
    int rewards = 0;
    engine::LifetimeToken lifetime;
    void offer() { game::RewardVideoManager::Instance->ShowRewardAd(*this, lifetime, [this] { ++rewards; }); }
};

class AdOverlayWindow : public ::testing::Test {
protected:
    // A fixed step, so seconds turn into frame counts: 60 frames make one second, however long
    // they take to run.
    static constexpr float kDt = 1.0f / 60.0f;

    // GoogleTest calls TearDown after a skip or a failed assertion here too, so the members may
    // still hold their defaults by then.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
        // The random suffix gives each run its own data folder, so saves left by another run do
        // not leak in.
        dir = std::filesystem::temp_directory_path() / ("precinct-adoverlay-" + std::to_string(std::random_device{}()));
        DesktopOptions options;
        options.dataDir = dir;
        options.scene = std::string(PRECINCT_DESKTOP_TESTS_DIR) + "/ad_overlay.json";
        game = std::make_unique<DesktopGame>(options);
        ads = &game->engine().get<engine::LocalAdService>();
        clicks = ads->onRewardedClicked([this](const std::string&, const engine::AdInfo&) { ++clicked; });
        rewardEvents = ads->onRewardedRewardReceived(
            [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) { ++rewarded; });
        offerer = &game->engine().scene().createObject("Shop").addComponent<Offerer>();
        const std::string& unit = game->game().config().rewardedAdUnitId;
        // Gives up after 600 frames, ten seconds of steps, and stops early once the video is
        // ready.
        for (int i = 0; i < 600 && !ads->isRewardedReady(unit); ++i) frames(1);
        ASSERT_TRUE(ads->isRewardedReady(unit)) << "the local network never loaded a video";
    }
    // The order matters: the subscriptions go while the service they listen to still exists, then
    // the game, and its data folder last, once nothing is using it.
    void TearDown() override {
        clicks.reset();
        rewardEvents.reset();
        game.reset();
        std::filesystem::remove_all(dir);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) game->frameOnce(kDt);
    }
    // Moves the pointer there, presses for one frame and lets go, as a quick tap of the mouse.
    void click(ImVec2 at) {
        SDL_WarpMouseInWindow(game->window().sdl(), static_cast<int>(at.x), static_cast<int>(at.y));
        frames(2);  // the pointer is over it: hovered
        push(SDL_MOUSEBUTTONDOWN, at);
        frames(1);
        push(SDL_MOUSEBUTTONUP, at);
        frames(2);
    }
    // Builds the mouse event by hand. The zeroed struct leaves the other fields at nought, the
    // type decides between pressed and released, and the window id ties the event to the game's
    // window.
    void push(Uint32 type, ImVec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(game->window().sdl());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }
    // Corners (100, 40) and (200, 80) give (150, 60).
    static ImVec2 centre(ImVec2 min, ImVec2 max) { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    // Whether a press in the upper middle of the window, off the ad's buttons, reaches the game's input.
    bool pressReachesTheGame() {
        const ImVec2 middle{270, 120};
        SDL_WarpMouseInWindow(game->window().sdl(), 270, 120);
        frames(1);
        push(SDL_MOUSEBUTTONDOWN, middle);
        bool reached = false;
        // The result is latched over three frames, so a press that is seen held in just one of
        // them counts.
        for (int i = 0; i < 3; ++i) {
            frames(1);
            reached |= game->engine().get<engine::Input>().pointerHeld();
        }
        // Lets go even when the ad swallowed the press, so the next check does not start with the
        // button down.
        push(SDL_MOUSEBUTTONUP, middle);
        frames(2);
        return reached;
    }

    std::filesystem::path dir;
    std::unique_ptr<DesktopGame> game;
    // Borrowed from the game's engine, as the offerer is from its scene: both pointers dangle once
    // the game is reset.
    engine::LocalAdService* ads = nullptr;
    Offerer* offerer = nullptr;
    engine::Subscription clicks, rewardEvents;
    int clicked = 0;
    int rewarded = 0;
};

TEST_F(AdOverlayWindow, LearnMoreCountsAClickAndCloseEndsTheVideoWithoutAReward) {
    EXPECT_TRUE(pressReachesTheGame()) << "no ad: the game gets the press";
    offerer->offer();
    frames(2);
    ASSERT_TRUE(game->adOverlay().fullScreen);
    EXPECT_FALSE(pressReachesTheGame()) << "the ad covers the game";

    const AdOverlayState& overlay = game->adOverlay();
    click(centre(overlay.learnMoreMin, overlay.learnMoreMax));
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(ads->showingAd()) << "learning more does not end the ad";

    click(centre(overlay.closeMin, overlay.closeMax));
    EXPECT_FALSE(ads->showingAd());
    // A few frames for the overlay to follow the service, which has already ended the ad.
    frames(5);
    EXPECT_FALSE(game->adOverlay().fullScreen);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(offerer->rewards, 0) << "closing early pays nothing";
    EXPECT_TRUE(pressReachesTheGame()) << "the game has its input back";
}

TEST_F(AdOverlayWindow, AVideoWatchedToItsEndPaysAndTheGameTimeStoodStill) {
    const double before = game->engine().time().time();
    offerer->offer();
    // 16 * 60 = 960 frames are 16 s of steps. With 15 s spent under the video about one is left
    // for play, which is why the limit below is 1.5.
    frames(16 * 60);  // the settings' 15 s video, and a little more
    EXPECT_FALSE(ads->showingAd());
    EXPECT_EQ(offerer->rewards, 1);
    EXPECT_LT(game->engine().time().time() - before, 1.5) << "15 s under the ad were not game time";
}

TEST_F(AdOverlayWindow, QuittingTakesTheWindowOffTheScreenBeforeTheShutdown) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event is already queued, so run() finds it and returns. The game object outlives
    // the call, which keeps the window there for its flags to be read.
    EXPECT_EQ(game->run(), 0);
    EXPECT_TRUE(SDL_GetWindowFlags(game->window().sdl()) & SDL_WINDOW_HIDDEN) << "hidden while the game is still alive";
}

}  // namespace
}  // namespace desktop

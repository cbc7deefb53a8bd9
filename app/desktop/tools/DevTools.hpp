// The desktop game's developer tools, hooked into its loop at one place each: the session recorder
// (on by default, into the data folder), the replay of a recorded session, the autoplay bot, the
// trace file and the inspector. Nothing here is in a player's way: the inspector stays closed unless
// F1 or --inspector opens it, and the recorder only writes a small file.
#pragma once

#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/Replay.hpp"
#include "app/desktop/DesktopOptions.hpp"
#include "app/desktop/tools/Inspector.hpp"

namespace app {
class GameSetup;
class Trace;
}  // namespace app

namespace bot {
class Bot;
}

namespace desktop {

class CameraView;
struct ScreenMap;

class DevTools {
public:
    // A replay's seed and scene, and a temporary data folder for it, are decided before the game is
    // made: this reads the recording and returns the options to make the game with. Throws
    // app::ReplayError for a bad recording.
    static DesktopOptions forReplay(const DesktopOptions& options, std::optional<app::Replay>& replay,
                                    std::optional<app::ReplayDataDir>& folder);

    // The trace file, asked for with --trace; the game needs it before DevTools exists.
    static std::unique_ptr<std::ofstream> openTrace(const DesktopOptions& options);

    DevTools(const DesktopOptions& options, app::GameSetup& game, const app::Replay* replay, std::ostream* trace);
    ~DevTools();
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;

    // Before the first scene loads: a replay's starting save and screen, or the recording's header.
    void beforeSceneLoad(const std::string& scene, int width, int height);
    // Before each engine frame, with the window's screen: feeds the replay's frame or the bot's touches,
    // scales `dt` and records the frame. False: no frame now (paused in the inspector).
    bool beforeFrame(float& dt, int width, int height);
    void afterFrame();
    // An input from the desktop's own widgets (the ad overlay): noted for the recording, then applied.
    void input(const nlohmann::json& in);

    // Live mouse and touch go to the game; not while a replay feeds its own.
    bool liveInput() const { return !player_; }
    void toggleInspector() { inspector_.open = !inspector_.open; }
    bool inspectorOpen() const { return inspector_.open; }
    void frameTime(double seconds);
    void draw(const CameraView& view, const ScreenMap& map);
    // The game time the session was asked to end at has come.
    bool timeToQuit() const;
    // For the screenshot sidecar.
    nlohmann::json report() const;

private:
    const DesktopOptions& options_;
    app::GameSetup& game_;
    const app::Replay* replay_;
    std::unique_ptr<app::ReplayPlayer> player_;
    std::unique_ptr<app::ReplayRecorder> recorder_;
    std::unique_ptr<app::Trace> trace_;
    std::unique_ptr<bot::Bot> bot_;
    Inspector inspector_;
    std::deque<float> frameMs_;
    bool paused_ = false;
    float timeScale_ = 1.0f;
    int width_ = 0, height_ = 0;  // the screen last recorded
    double started_ = 0.0;
    bool replayDone_ = false;
};

}  // namespace desktop

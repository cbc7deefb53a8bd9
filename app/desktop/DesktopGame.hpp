// One session of the desktop game: the window, the engine, and the loop that feeds input, steps the
// engine at its target frame rate and draws the world, the UI and the overlays every frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopOptions.hpp"
#include "app/desktop/EngineSetup.hpp"
#include "app/desktop/FramePacer.hpp"
#include "app/desktop/InputBridge.hpp"
#include "app/desktop/Window.hpp"
#include "app/desktop/draw/SceneCollector.hpp"
#include "app/desktop/draw/SceneRenderer.hpp"
#include "app/desktop/tools/DevTools.hpp"
#include "app/desktop/ui/AdOverlay.hpp"
#include "app/desktop/ui/AdToolsMenu.hpp"
#include "app/desktop/ui/FrameOverlay.hpp"
#include "app/desktop/ui/ImGuiLayer.hpp"
#include "app/desktop/ui/UiDrawer.hpp"

namespace engine {
class Camera;
}

namespace desktop {

class DesktopGame {
public:
    // Opens the window first (so a missing display is reported before the save is touched), then the
    // engine and the scene. Throws DisplayError, app::SetupError or engine::SceneError.
    explicit DesktopGame(const DesktopOptions& options);
    ~DesktopGame();

    // Runs until the window closes (or the screenshot is saved); returns the exit status.
    int run();

    // One pass of the loop at a fixed step (events, frame, drawing), for tests that drive the window and
    // for the browser build, whose page calls it once per animation frame.
    void frameOnce(float dt);
    // The player chose Quit (or the tools asked to stop).
    bool quitRequested() const { return quit_; }
    FrameTimes& frameTimes() { return frameTimes_; }
    engine::Engine& engine() { return game_->engine(); }
    app::GameSetup& game() { return *game_; }
    Window& window() { return window_; }
    // The ad overlay as last drawn.
    const AdOverlayState& adOverlay() const { return adState_; }

private:
    void handleEvents();
    void step(float dt);
    void draw();
    // The frame cap: vsync where the display has it, this wait to the game's frame rate otherwise.
    void waitForNextFrame(int fps);
    CameraView currentView(engine::Camera* camera) const;
    WindowMetrics metrics() const;
    nlohmann::json drawStats();

    // A replay decides the seed, the scene and a data folder of its own before anything is made.
    std::optional<app::Replay> replay_;
    std::optional<app::ReplayDataDir> replayData_;
    DesktopOptions options_;
    std::unique_ptr<std::ofstream> traceFile_;
    Window window_;
    std::unique_ptr<app::GameSetup> game_;
    std::unique_ptr<DevTools> tools_;
    ImGuiLayer imgui_;
    SceneRenderer renderer_;
    SceneCollector collector_;
    CollectedScene collected_;
    UiDrawer ui_;
    AdOverlay ads_;
    AdOverlayState adState_;
    AdToolsMenu adTools_;
    FrameOverlay frameOverlay_;
    FrameTimes frameTimes_;
    std::unique_ptr<InputBridge> input_;
    FramePacer pacer_;

    bool quit_ = false;
    bool paused_ = false;
    bool overlayBlocks_ = false;  // a full-screen ad or the pause panel owns the pointer
    bool warnedNoCamera_ = false;
    long frames_ = 0;
    RenderStats renderStats_;
    UiStats uiStats_;
    int indicatorsDrawn_ = 0;
    double renderMs_ = 0.0;
};

}  // namespace desktop

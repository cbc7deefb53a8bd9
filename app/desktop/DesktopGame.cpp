/*
 * Runs one windowed session, in which a pass takes in SDL events, steps the engine, draws the
 * world and the overlays, and swaps the window. Control also flows backwards: draw() updates
 * paused_ and overlayBlocks_, and the next pass's handleEvents() reads them to hold back new
 * presses. The tools stand between the loop and the engine, since they can withhold live input or
 * a whole engine frame. run() measures its own time steps and paces itself, while frameOnce()
 * leaves both to its caller.
 */
#include "app/desktop/DesktopGame.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <SDL.h>

#include "app/desktop/Screenshot.hpp"
#include "app/desktop/ui/IndicatorDrawer.hpp"
#include "app/desktop/ui/PauseOverlay.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/services/LocalAdService.hpp"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

WindowSettings windowSettings(const DesktopOptions& options) {
    WindowSettings s;
    // A screenshot run should not wait for a display's refresh.
    s.vsync = !options.screenshot && !options.uncapped;
    return s;
}

// Where the city is seen from when the scene has no main camera: above and behind the origin.
const engine::Vec3 kFallbackCameraPosition{0.0f, 18.0f, -16.0f};

}  // namespace

// Members are built in the order the header declares them, so replay_ and replayData_ already
// exist when forReplay receives them, and options_ is ready for the trace and the engine.
// Destruction runs backwards: the tools go before the engine they were given, and the trace file
// outlives both. Reordering the declarations would change this.
DesktopGame::DesktopGame(const DesktopOptions& options)
    : options_(DevTools::forReplay(options, replay_, replayData_)),
      traceFile_(DevTools::openTrace(options_)),
      window_(windowSettings(options)),
      game_(makeEngine(options_, traceFile_.get())),
      imgui_(window_),
      ui_(imgui_),
      ads_(imgui_),
      adTools_(imgui_) {
    frameOverlay_.shown = options.frameOverlay;
    notePauseTexts(imgui_);
    input_ = std::make_unique<InputBridge>(engine().get<engine::Input>());
    // The size is set before the scene loads, so whatever the load runs already sees the window's
    // real pixels.
    if (auto* screen = engine().find<engine::Screen>()) {
        screen->width = window_.pixelWidth();
        screen->height = window_.pixelHeight();
    }
    tools_ = std::make_unique<DevTools>(options_, *game_, replay_ ? &*replay_ : nullptr, traceFile_.get());
    const std::string scene = startScene(options_, engine().get<engine::Content>());
    tools_->beforeSceneLoad(scene, window_.pixelWidth(), window_.pixelHeight());
    game_->loadScene(scene);
}

DesktopGame::~DesktopGame() = default;

WindowMetrics DesktopGame::metrics() const {
    return {window_.width(), window_.height(), window_.pixelWidth(), window_.pixelHeight()};
}

void DesktopGame::handleEvents() {
    SDL_Event event;
    WindowMetrics m = metrics();
    while (SDL_PollEvent(&event)) {
        imgui_.processEvent(event);
        if (event.type == SDL_QUIT) quit_ = true;
        // A held key sends repeated key-down events; without this test, holding Escape would flip
        // the pause on and off.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                    // A screenshot run waits for game time, which a pause would stop for good.
                    if (options_.screenshot) break;
                    paused_ = !paused_;
                    // Lifts the fingers that are down, so that no press stays held through the
                    // pause.
                    if (paused_) input_->releaseAll();
                    break;
                case SDLK_F11: window_.toggleFullscreen(); break;
                case SDLK_F3: frameOverlay_.shown = !frameOverlay_.shown; break;
                case SDLK_F1: tools_->toggleInspector(); break;
                case SDLK_F6: adTools_.shown = !adTools_.shown; break;
                default: adTools_.handleKey(event.key.keysym.sym, engine()); break;
            }
        }
        // Worked out anew for each event, because an Escape earlier in the same batch may just
        // have changed paused_. overlayBlocks_ still holds the result of the last draw.
        bool blocked = paused_ || overlayBlocks_ || imgui_.wantsPointer();
        if (tools_->liveInput()) input_->handle(event, m, blocked);
    }
}

void DesktopGame::step(float dt) {
    engine::Engine& e = engine();
    // A replay plays the screen it recorded.
    if (auto* screen = e.find<engine::Screen>(); screen && tools_->liveInput()) {
        // Refreshed on each live step, ahead of the pause test, so a resize made while paused
        // reaches the screen too.
        screen->width = window_.pixelWidth();
        screen->height = window_.pixelHeight();
    }
    // A pause returns before beforeFrame() is asked, so the tools see no frame and game time
    // stands still. afterFrame() follows only a frame that really ran.
    if (paused_ || !tools_->beforeFrame(dt, window_.pixelWidth(), window_.pixelHeight())) return;
    e.frame(dt);
    tools_->afterFrame();
}

CameraView DesktopGame::currentView(engine::Camera* camera) const {
    if (camera) {
        const engine::SceneObject& o = camera->object();
        return CameraView(o.position(), o.rotation(), {camera->fieldOfView, camera->nearClip, camera->farClip},
                          window_.pixelWidth(), window_.pixelHeight());
    }
    // The direction is the origin minus the position, (0, -18, 16), which looks down and forward
    // at the origin.
    engine::Quat look = engine::lookRotation(engine::Vec3::zero() - kFallbackCameraPosition, engine::Quat::identity());
    return CameraView(kFallbackCameraPosition, look, Lens{}, window_.pixelWidth(), window_.pixelHeight());
}

void DesktopGame::draw() {
    engine::Engine& e = engine();
    engine::Camera* camera = engine::Camera::main(e);
    CameraView view = currentView(camera);
    auto renderStart = Clock::now();
    collector_.collect(e, view, collected_);
    renderStats_ = renderer_.draw(collected_, view);
    renderMs_ = secondsSince(renderStart) * 1000.0;
    // A screen of UI only (the loading screen) needs no camera; a 3D scene without one is a content slip.
    if (!camera && renderStats_.shapes > 0 && !warnedNoCamera_) {
        // Remembered for the rest of the session, so the warning is logged once and not on every
        // frame.
        warnedNoCamera_ = true;
        engine::log::warning("the scene has no main camera (an object tagged MainCamera with a Camera); drawing from above the origin");
    }

    ui_.noteTexts(e);
    imgui_.beginFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The second value is pixels per window unit: 1600 pixels across a window 800 wide gives 2. A
    // width of zero falls back to 1 instead of dividing by it.
    ScreenMap map{static_cast<float>(window_.pixelHeight()),
                  window_.width() > 0 ? static_cast<float>(window_.pixelWidth()) / static_cast<float>(window_.width()) : 1.0f};
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    indicatorsDrawn_ = 0;
    if (camera)
        if (auto* screen = e.find<engine::Screen>())
            indicatorsDrawn_ = drawIndicators(collected_.indicators, *camera, *screen, map, list);
    auto* input = e.find<engine::Input>();
    engine::Vec2 pointer;
    bool held = input && input->pointerHeld();
    if (held) pointer = input->pointerPosition();
    // Null stands for no press, so the UI never gets the default position of a pointer that is not
    // held.
    uiStats_ = ui_.draw(e, view, map, list, held ? &pointer : nullptr);

    AdOverlayState adState;
    if (auto* ads = e.find<engine::LocalAdService>()) adState = ads_.draw(*ads, io.DisplaySize.x, io.DisplaySize.y);
    for (const nlohmann::json& in : adState.inputs) tools_->input(in);
    adState_ = adState;
    adTools_.draw(e);
    if (paused_) {
        PauseChoice choice = drawPauseOverlay(io.DisplaySize.x, io.DisplaySize.y);
        if (choice.resume) paused_ = false;
        if (choice.quit) quit_ = true;
    }
    // Compared with the previous draw, so that the release happens only at the moment blocking
    // begins. paused_ is read after the panel's choice, so Resume lifts its block within the same
    // frame.
    bool wasBlocked = overlayBlocks_;
    overlayBlocks_ = adState.fullScreen || paused_;
    // A finger that was down when an ad covered the game must not stay pressed under it.
    if (overlayBlocks_ && !wasBlocked) input_->releaseAll();
    tools_->draw(view, map);
    frameOverlay_.draw(frameTimes_, renderStats_, uiStats_, renderMs_, window_.glRenderer());
    // Closes the ImGui frame opened above; overlays that use ImGui have to be drawn before this
    // call.
    imgui_.endFrame();
}

// The counts are those the last draw() stored, so before the first draw they hold only their
// initial values. Game time, window size, texts and the tools' report are read at the moment of
// the call.
nlohmann::json DesktopGame::drawStats() {
    return {
        {"frames", frames_},
        {"gameSeconds", engine().time().time()},
        {"width", window_.pixelWidth()},
        {"height", window_.pixelHeight()},
        {"meshes", renderStats_.shapes},
        {"drawCalls", renderStats_.drawCalls},
        {"shadowCasters", renderStats_.shadowCasters},
        {"transparent", renderStats_.transparent},
        {"effectTriangles", renderStats_.effectTriangles},
        {"posedFigures", collected_.posedFigures},
        {"indicators", indicatorsDrawn_},
        {"uiItems", uiStats_.total()},
        {"uiTexts", uiStats_.texts},
        {"uiImages", uiStats_.images},
        {"uiButtons", uiStats_.buttons},
        {"uiSliders", uiStats_.sliders},
        {"worldPanels", uiStats_.worldPanels},
        {"texts", UiDrawer::shownTexts(engine())},
        {"cjkFont", imgui_.hasCjkFont()},
        {"glRenderer", window_.glRenderer()},
        {"tools", tools_->report()},
    };
}

// Does the same work as a pass of run() but without the screenshot, the display check, the
// frame-time records and the wait. The caller has to look at quitRequested() itself.
void DesktopGame::frameOnce(float dt) {
    handleEvents();
    step(dt);
    draw();
    ++frames_;
    window_.swap();
}

void DesktopGame::waitForNextFrame(int fps) {
    if (options_.screenshot || options_.uncapped) return;
    // The wait is what is left of the frame's period: at 60 fps that is about 16.7 ms, so a steady
    // frame that took 10 ms sleeps about 6.7 ms.
    Clock::duration wait = pacer_.waitBeforeNext(fps, Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

int DesktopGame::run() {
    engine::Engine& e = engine();
    const double start = e.time().time();
    const auto wallStart = Clock::now();
    auto last = wallStart;
    while (!quit_) {
        auto frameStart = Clock::now();
        // Read again on every pass, so a new target rate set by the game takes effect at once.
        int fps = e.time().targetFrameRate();
        float dt;
        if (options_.screenshot) {
            // Fixed steps: the picture shows the same game moment however slow the machine draws.
            dt = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
        } else {
            // Long stalls (a dragged window) are not played back as one huge step.
            dt = static_cast<float>(std::min(std::chrono::duration<double>(frameStart - last).count(), 0.1));
        }
        // The next step is measured from here and so covers this pass's drawing, swap and sleep. A
        // pass of 250 ms still reaches the engine as 0.1 s.
        last = frameStart;

        handleEvents();
        // Tested between the events and the step, so nothing is drawn once the display is gone.
        if (window_.displayLost()) {
            // The save is committed frame by frame; the shutdown after this keeps it as it is.
            engine::log::error("the connection to the display was lost; the game ends");
            return 3;
        }
        step(dt);
        draw();
        ++frames_;

        // The 1e-9 absorbs rounding in the summed steps: 180 steps of 1/60 s may add up to a hair
        // under 3, which would otherwise cost one more frame. The picture is taken before swap(),
        // after which OpenGL leaves the back buffer undefined.
        if (options_.screenshot && e.time().time() - start + 1e-9 >= options_.screenshotAfter) {
            saveScreenshot(*options_.screenshot, window_.pixelWidth(), window_.pixelHeight());
            saveSidecar(*options_.screenshot, drawStats());
            return 0;
        }
        window_.swap();
        // Measured before the wait below, so the recorded time includes the swap but not the
        // pacer's sleep.
        frameTimes_.add(secondsSince(frameStart));
        tools_->frameTime(secondsSince(frameStart));
        if (tools_->timeToQuit()) quit_ = true;
        waitForNextFrame(fps);
    }
    // The player asked to quit: the window goes now, whatever the engine's shutdown still has to do.
    window_.hide();
    if (options_.quitAfter) std::printf("{\"frames\": %ld, \"seconds\": %.3f}\n", frames_, secondsSince(wallStart));
    // A finished screenshot returns from inside the loop, so getting here with one requested means
    // the session ended too early. The non-zero status lets a calling script notice.
    if (options_.screenshot) {
        engine::log::error("the window was closed before the screenshot was taken; " + options_.screenshot->string() +
                           " was not written");
        return 1;
    }
    return 0;
}

}  // namespace desktop

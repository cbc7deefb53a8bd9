// precinct in the browser: the desktop front end on WebGL 2, driven by the page's animation frames.
// The page (index.html, pre.js) has loaded the content and the font, and mounted and loaded the save
// folder from IndexedDB before main runs.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/GameSetup.hpp"
#include "app/desktop/DesktopGame.hpp"
#include "app/desktop/DesktopOptions.hpp"
#include "app/desktop/Window.hpp"
#include "app/desktop/web/SaveSync.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/UiSystem.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSaveDir = "/save";        // IDBFS, mounted by pre.js
constexpr const char* kContentDir = "/content";  // preloaded

// The page's side (index.html, pre.js).
EM_JS(void, page_fatal, (const char* message), { Module.precinctFatal(UTF8ToString(message)); });
EM_JS(void, page_sync_saves, (), { Module.precinctSyncSaves(); });
EM_JS(void, page_started, (), { Module.precinctStarted(); });
EM_JS(void, page_quit, (), { Module.precinctQuit(); });

double seconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The page's error panel; the message also goes to the console.
void showFatal(const std::string& message) {
    std::fprintf(stderr, "precinct: %s\n", message.c_str());
    page_fatal(message.c_str());
}

struct WebGame {
    std::unique_ptr<desktop::DesktopGame> game;
    std::unique_ptr<desktop::web::SaveSync> saves;
    double last = 0.0;
    long frames = 0;
    double workSeconds = 0.0;  // summed time spent inside frames, for the frame-time figure
};

// Lives as long as the page: the main loop outlives main().
WebGame* g_game = nullptr;

void tick(void* arg) {
    auto& web = *static_cast<WebGame*>(arg);
    double start = seconds();
    // A tab in the background gets no frames; its first frame back is not one huge step.
    auto dt = static_cast<float>(std::min(start - web.last, 0.1));
    web.last = start;
    try {
        web.game->frameOnce(dt);
        web.saves->afterFrame(start);
        if (web.game->quitRequested()) {
            emscripten_cancel_main_loop();
            web.saves->flush(start);
            page_quit();
            return;
        }
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        showFatal(e.what());
        return;
    }
    double work = seconds() - start;
    web.game->frameTimes().add(work);
    web.workSeconds += work;
    ++web.frames;
}

// The answers below live until the next call, as the page copies them at once.
const char* reply(const nlohmann::json& value) {
    static std::string out;
    out = value.dump();
    return out.c_str();
}

engine::SceneObject* findObject(const char* path) {
    if (!g_game) return nullptr;
    engine::Engine& e = g_game->game->engine();
    engine::SceneObject* o = e.scene().findByPath(path);
    return o ? o : e.scenes().persistent().findByPath(path);
}

}  // namespace

extern "C" {

// For the page and its smoke test: frames so far and the time spent inside them (input, the engine's
// step, building and sending the draw calls), as JSON; the difference of two readings is a frame time.
EMSCRIPTEN_KEEPALIVE const char* precinct_frame_stats() {
    return reply({{"frames", g_game ? g_game->frames : 0}, {"workMs", g_game ? g_game->workSeconds * 1000.0 : 0.0}});
}

// The world position of the object at path ("/Officer") as JSON [x, y, z], or null.
EMSCRIPTEN_KEEPALIVE const char* precinct_object_position(const char* path) {
    engine::SceneObject* o = findObject(path);
    return reply(o ? nlohmann::json::array({o->position().x, o->position().y, o->position().z}) : nlohmann::json());
}

// The screen centre of the shown UI object at path ("/Canvas/Play") in the engine's pixels (origin
// bottom-left) as JSON [x, y, screenWidth, screenHeight], or null when it is absent or hidden.
EMSCRIPTEN_KEEPALIVE const char* precinct_ui_centre(const char* path) {
    engine::SceneObject* o = findObject(path);
    if (o && !o->activeInHierarchy()) o = nullptr;
    auto* ui = g_game ? g_game->game->engine().find<engine::UiSystem>() : nullptr;
    auto* screen = g_game ? g_game->game->engine().find<engine::Screen>() : nullptr;
    std::optional<engine::Vec2> centre = o && ui ? ui->screenCentreOf(*o) : std::nullopt;
    return reply(centre && screen ? nlohmann::json::array({centre->x, centre->y, screen->width, screen->height}) : nlohmann::json());
}

// Every saved key and value as a JSON object.
EMSCRIPTEN_KEEPALIVE const char* precinct_saved_values() {
    nlohmann::json values = nlohmann::json::object();
    if (g_game)
        for (const auto& [key, value] : g_game->game->game().prefs().all()) values[key] = value;
    return reply(values);
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::DesktopOptions options;
    try {
        options = desktop::parseDesktopOptions(args);
    } catch (const desktop::UsageError& e) {
        showFatal(e.what());
        return 2;
    }
    if (!options.dataDir) options.dataDir = kSaveDir;
    if (!options.contentDir) options.contentDir = kContentDir;
    // Session recordings are a desktop developer's tool; in a browser they would fill the save folder
    // that is copied to IndexedDB whole.
    options.record = false;
    try {
        auto web = std::make_unique<WebGame>();
        web->game = std::make_unique<desktop::DesktopGame>(options);
        web->saves = std::make_unique<desktop::web::SaveSync>(*options.dataDir, page_sync_saves);
        web->last = seconds();
        // The game's first run may already have written the save (consent, settings).
        web->saves->flush(web->last);
        g_game = web.release();
    } catch (const std::exception& e) {
        showFatal(e.what());
        return 1;
    }
    page_started();
    // 0: the browser's own frame rate (requestAnimationFrame); main returns, the loop goes on.
    emscripten_set_main_loop_arg(tick, g_game, 0, false);
    return 0;
}

#include "app/desktop/EngineSetup.hpp"

#include <filesystem>

#include "engine/prefs/DataDir.hpp"
#include "engine/scene/SceneIndex.hpp"
#include "engine/services/LocalAdService.hpp"

#ifndef PRECINCT_CONTENT_DIR
#define PRECINCT_CONTENT_DIR "content"
#endif

namespace desktop {

std::unique_ptr<app::GameSetup> makeEngine(const DesktopOptions& options, std::ostream* trace) {
    app::SetupOptions setup;
    setup.content = options.contentDir ? engine::Content{*options.contentDir} : engine::Content::locate(PRECINCT_CONTENT_DIR);
    try {
        setup.dataDir = options.dataDir ? *options.dataDir : engine::defaultDataDir();
    } catch (const std::exception& e) {
        throw app::SetupError(std::string(e.what()) + " (give a save folder with --data-dir DIR)");
    }
    setup.seed = options.seed;
    setup.moveBadSave = options.moveBadSave;
    setup.systemBrowser = true;
    setup.trace = trace;
    auto game = std::make_unique<app::GameSetup>(setup);
    // The player decides when to close an ad; the simulated viewer would close it for them.
    game->services().ads().setViewerPolicy(engine::ViewerPolicy::WatchToEnd);
    return game;
}

std::string startScene(const DesktopOptions& options, const engine::Content& content) {
    if (!options.scene.empty()) return options.scene;
    std::error_code error;
    if (std::filesystem::exists(content.scenes() / engine::SceneIndex::kFileName, error)) {
        // A broken table is the content's error to report, not a reason to fall back silently.
        engine::SceneIndex index = engine::SceneIndex::load(content);
        for (int i : {0, 1})
            if (index.entries().count(i) && std::filesystem::exists(index.entries().at(i), error)) return std::to_string(i);
    }
    return (content.scenes() / "demo.json").string();
}

}  // namespace desktop

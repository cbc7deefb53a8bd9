// One run of the game: the engine with every module installed, the preference store in the data
// folder, the local services and the game's component types. Shared by the desktop game and the
// headless runner so that both run exactly the same game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/LocalServices.hpp"
#include "engine/services/ServiceConfig.hpp"

namespace app {

// The game's version, as the analytics file records it.
extern const char* const kVersion;

// Anything that stops the game from starting: a bad save, a broken settings file, a missing scene.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SetupOptions {
    engine::Content content;
    std::filesystem::path dataDir;    // the save and the analytics file (analytics.jsonl) live here
    std::uint64_t seed = 1;
    bool moveBadSave = false;         // keep a damaged save under a new name instead of refusing to start
    std::ostream* trace = nullptr;    // headless runs: analytics and ad lines go here as JSON
    bool systemBrowser = false;       // the desktop opens the privacy page; headless only logs it
};

class GameSetup {
public:
    static constexpr const char* kSaveFile = "prefs.sqlite";

    // Throws SetupError naming the file and the problem.
    explicit GameSetup(const SetupOptions& options);
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::Prefs& prefs() { return *prefs_; }
    engine::LocalServices& services() { return *services_; }
    const engine::ServiceConfig& config() const { return config_; }

    // A build index ("0", "1") or a scene file path. Throws engine::SceneError.
    void loadScene(const std::string& indexOrFile);

private:
    engine::Content content_;
    engine::ServiceConfig config_;  // outlives the engine: services read it until they go
    std::unique_ptr<engine::Engine> engine_;
    engine::Prefs* prefs_ = nullptr;
    engine::LocalServices* services_ = nullptr;
};

}  // namespace app

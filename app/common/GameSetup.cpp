/*
 * Builds a run in one constructor: settings, engine, save store, local services, engine modules,
 * then the game's types. Failures to read the settings or open the save are rethrown as
 * SetupError, so a caller has one type to catch for them. The engine is given addresses of members
 * here, which is why the order of the members matters as much as the order of the calls. A scene
 * is loaded separately, once the constructor is done.
 */
#include "app/common/GameSetup.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsSystem.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/services/LocalAdClock.hpp"
#include "engine/setup/Modules.hpp"
#include "game/GameTypes.hpp"

namespace app {

#ifndef PRECINCT_VERSION
#define PRECINCT_VERSION "dev"
#endif
const char* const kVersion = PRECINCT_VERSION;

namespace {

engine::ServiceConfig loadConfig(const engine::Content& content) {
    try {
        return engine::ServiceConfig::load(content.config() / engine::ServiceConfig::kFileName);
    } catch (const engine::ServiceConfigError& e) {
        throw SetupError(e.what());
    }
}

}  // namespace

GameSetup::GameSetup(const SetupOptions& options) : content_(options.content), config_(loadConfig(options.content)) {
    engine_ = std::make_unique<engine::Engine>(options.seed);
    engine::Engine& e = *engine_;
    // Handed over by address: content_ is declared before engine_, so it is destroyed after it.
    e.provide<engine::Content>(&content_);

    std::unique_ptr<engine::Prefs> store;
    try {
        auto mode = options.moveBadSave ? engine::PrefsOpenMode::MoveAsideBadFile : engine::PrefsOpenMode::Strict;
        store = engine::Prefs::open(options.dataDir / kSaveFile, mode);
    } catch (const engine::PrefsError& err) {
        // Only a failure blamed on the file itself suggests --move-bad-save; another one reports
        // just its cause.
        if (!err.badFile()) throw SetupError(std::string(err.what()) + " (the save was left untouched)");
        throw SetupError(std::string(err.what()) + " (the save was left untouched; start with --move-bad-save to keep it aside and begin afresh)");
    }
    prefs_ = &engine::installPrefs(e, std::move(store));

    engine::LocalServices::Options serviceOptions;
    serviceOptions.analyticsFile = options.dataDir / "analytics.jsonl";
    serviceOptions.trace = options.trace;
    serviceOptions.systemBrowser = options.systemBrowser;
    serviceOptions.appVersion = kVersion;
    services_ = &e.own(std::make_unique<engine::LocalServices>(config_, e.mainThread(), serviceOptions));
    services_->setClock([&e] { return std::round(e.time().time() * 1000.0) / 1000.0; });  // trace times in ms
    // The network runs on the frames' real seconds (fixed in headless runs, so still deterministic) and
    // pauses game time under its full-screen ads.
    engine::installLocalAdClock(e, services_->ads());
    engine::Services located = services_->services();
    e.provide<engine::AdService>(&located.ads);
    // Provided under its concrete type too, because the $ads.showing query looks up LocalAdService
    // to see which ad is up.
    e.provide<engine::LocalAdService>(&services_->ads());
    e.provide<engine::EventAnalytics>(&located.analytics);
    e.provide<engine::RevenueAnalytics>(&located.revenueAnalytics);
    e.provide<engine::WebOpener>(&located.web);
    e.provide<engine::ServiceConfig>(&config_);
    engine::installModules(e, content_);
    game::registerGameTypes(e.types());

    // A careless log line must not leak a configured secret.
    engine::log::setRedactor([redactor = config_.redactor()](std::string text) { return redactor.apply(std::move(text)); });
}

// The redactor sits on the log, outside this object, and would stay in force after the run if it
// were not taken off here.
GameSetup::~GameSetup() { engine::log::setRedactor(nullptr); }

void GameSetup::loadScene(const std::string& indexOrFile) {
    int index = 0;
    // The whole text must be an integer to count as an index: "1" does, while "1.json" leaves text
    // over and is taken as a file path, as is a number too large for an int.
    auto [ptr, ec] = std::from_chars(indexOrFile.data(), indexOrFile.data() + indexOrFile.size(), index);
    if (ec == std::errc() && ptr == indexOrFile.data() + indexOrFile.size()) {
        engine_->scenes().load(index);
        return;
    }
    engine::SceneLoader loader(*engine_);
    engine_->scenes().setActive(loader.loadFile(indexOrFile));
}

}  // namespace app

/*
 * Sets up an engine with the game's city in it, steps it by whole frames and can let out its
 * traffic, so that a benchmark can construct it, let it settle and then time further frames.
 */
#include "bench/common/CityScene.hpp"

#include <memory>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/prefs/PrefsSystem.hpp"
#include "engine/services/RecordingEventAnalytics.hpp"
#include "engine/setup/Modules.hpp"
#include "game/GameTypes.hpp"
#include "game/city/TrafficGroup.hpp"

namespace bench {

CityScene::CityScene(const Saved& saved) {
    content.root = PRECINCT_CONTENT_DIR;
    engine::installModules(engine, content);
    game::registerGameTypes(engine.types());
    engine::Prefs& prefs = engine::installPrefs(engine, engine::Prefs::inMemory());
    auto& analytics = engine.own(std::make_unique<engine::RecordingEventAnalytics>());
    // The engine owns the object, so the plain pointer stays good.
    engine.provide<engine::EventAnalytics>(&analytics);
    for (const auto& [key, value] : saved) prefs.set(game::keyName(key), value);
    engine.scenes().load(1);
}

void CityScene::frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
}

// Calls release() until it returns false, so each group is emptied before the next frame runs.
void CityScene::releaseTraffic() {
    for (engine::SceneObject* root : engine.scene().roots())
        for (auto* group : root->getComponentsInChildren<game::TrafficGroup>(true))
            while (group->release()) {}
}

}  // namespace bench

#include "game/progress/loadfuckingscene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {
constexpr int kGameScene = 1;
}

void loadfuckingscene::loadon() {
    // From a button the load waits for the end of the frame; called between frames (a tool, the headless
    // runner) it happens at once and may fail, which must not take the caller down.
    try {
        engine().scenes().load(kGameScene);
    } catch (const engine::SceneError& e) {
        engine::log::error(std::string("loadfuckingscene: the game scene cannot be loaded: ") + e.what());
    }
}

}  // namespace game

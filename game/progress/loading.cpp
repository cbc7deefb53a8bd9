#include "game/progress/loading.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {
// A load whose activation is held back stops at 0.9, so this is what "finished" reads.
constexpr float kHeldBackProgress = 0.9f;
}

void loading::start() {
    sceneIndex = 0;
    currentValue = 0.0f;
    targetValue = 0.0f;
    if (loadingImage) loadingImage->setFillAmount(0.0f);
    loadOperation = engine().scenes().loadAsync(sceneIndex);
    loadOperation->allowSceneActivation = false;
}

void loading::update() {
    float progress = loadOperation ? loadOperation->progress() : 0.0f;
    targetValue = std::min(progress / kHeldBackProgress, 1.0f);
    currentValue = engine::moveTowards(currentValue, targetValue, animationSpeed * time().deltaTime());
    if (loadingImage) loadingImage->setFillAmount(currentValue);
    if (percent) percent->setText(std::to_string(static_cast<int>(currentValue * 100.0f)) + "%");
    if (engine::approximately(currentValue, 1.0f)) {
        if (whenLoaded) whenLoaded->setActive(true);
        object().setActive(false);
    }
}

void loading::describe(engine::TypeBuilder<loading>& t) {
    // A bar that never fills would hold the player on the loading screen for good.
    t.field("animationSpeed", &loading::animationSpeed, {.min = 0.01, .unit = "of the bar per second"})
        .field("loadingImage", &loading::loadingImage)
        .field("percent", &loading::percent)
        .field("whenLoaded", &loading::whenLoaded);
}

}  // namespace game

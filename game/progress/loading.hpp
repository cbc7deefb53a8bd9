// The start scene's loading bar: fills towards the progress of a background load at a steady pace,
// shows the whole percentage, and hides itself once full. It never switches scenes by itself.
#pragma once

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class loading : public engine::Component {
public:
    // Designer values.
    float animationSpeed = 0.14f;           // bar fill per second: 0 to 100 % in about 7.1 s
    engine::Ref<engine::Image> loadingImage;  // the fill bar
    engine::Ref<engine::Text> percent;        // "0%" ... "100%"
    // Shown when the bar is full and the loading screen hides (the start scene's "tap to play" button).
    engine::Ref<engine::SceneObject> whenLoaded;

    std::shared_ptr<engine::AsyncSceneLoad> loadOperation;  // held back: never activated from here
    float currentValue = 0.0f;  // shown progress, 0..1
    float targetValue = 0.0f;   // progress to reach, 0..1
    int sceneIndex = 0;         // the scene loaded in the background

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<loading>& t);
};

}  // namespace game

/*
 * Calls each module's installer once on the given engine, in a fixed order, then adds the demo
 * types to the engine's type registry. Scene files, render and animation also receive the content.
 */
#include "engine/setup/Modules.hpp"

#include "engine/animation/Animation.hpp"
#include "engine/core/Engine.hpp"
#include "engine/demo/DemoClock.hpp"
#include "engine/input/Input.hpp"
#include "engine/navigation/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Render.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void installModules(Engine& engine, const Content& content) {
    installSceneFiles(engine, content);
    installInput(engine);
    installUi(engine);
    installPhysics(engine);
    installRender(engine, content);
    installNavigation(engine);
    installAnimation(engine, content);
    registerDemoTypes(engine.types());
}

}  // namespace engine

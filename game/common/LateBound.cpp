/*
 * Finds a component by its type name and calls or switches it. Both helpers go through
 * componentIfPresent(), so a null or destroyed holder or component makes them do nothing.
 */
#include "game/common/LateBound.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace game {

engine::Component* componentIfPresent(const engine::SceneObject* holder, std::string_view type) {
    if (!holder || holder->destroyed()) return nullptr;
    engine::Component* c = holder->getComponent(type);
    return c && !c->destroyed() ? c : nullptr;
}

void callIfPresent(const engine::SceneObject* holder, std::string_view type, std::string_view op) {
    engine::Component* c = componentIfPresent(holder, type);
    // Without type information there is no operation to look up, so this case is skipped silently;
    // only a described component lacking `op` logs the error below.
    if (!c || !c->typeInfo()) return;
    if (const engine::OpInfo* info = c->typeInfo()->op(op)) {
        info->call(*c);
        return;
    }
    engine::log::error(std::string(type) + " on " + holder->path() + " has no operation '" + std::string(op) + "'");
}

void enableIfPresent(const engine::SceneObject* holder, std::string_view type, bool on) {
    if (engine::Component* c = componentIfPresent(holder, type)) c->setEnabled(on);
}

}  // namespace game

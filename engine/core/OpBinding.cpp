/*
 * Runs the bound operation on its live target and logs a std::exception as an error, so the caller
 * carries on; anything else thrown propagates.
 */
#include "engine/core/OpBinding.hpp"

#include <exception>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

void OpBinding::call() const {
    if (!target || !op) return;
    try {
        op->call(*target);
    } catch (const std::exception& e) {
        log::error("call " + text + " failed: " + e.what());
    }
}

}  // namespace engine

// The engine's standard modules in one call: scene files, input, UI, physics, render state, navigation,
// animation and the demo component. The game, the headless runner, the desktop and every game test
// fixture install them through this, so they all run the same frame (each module takes its FrameSlot).
// The preference store and the services differ by context (a save file or memory, local or scripted
// ads) and are installed beside it.
#pragma once

#include "engine/core/Content.hpp"

namespace engine {

class Engine;

void installModules(Engine& engine, const Content& content);

}  // namespace engine

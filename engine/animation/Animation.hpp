// Puts animation into an engine: the Animator component type, the controller library over
// content/animators and the system that advances animators each frame.
#pragma once

#include "engine/core/Content.hpp"

namespace engine {

class Engine;

// Registers "Animator", owns an AnimatorLibrary reading `content`'s animators folder and an
// AnimationSystem. Install after navigation, so that agents move before figures are posed. Controllers
// load on first use, so their clip events are checked against the types registered by then. A second
// call logs a warning and does nothing.
void installAnimation(Engine& engine, const Content& content);
// As above, with the Content service the app provided, else the content folder found from the working
// directory.
void installAnimation(Engine& engine);

}  // namespace engine

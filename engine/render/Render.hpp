// Puts rendering state into an engine: the component types the desktop draws, the material table, the
// Screen service and the systems that run effects, blends and content checks.
#pragma once

#include "engine/core/Content.hpp"

namespace engine {

class Engine;

// Registers MeshRenderer, SkinnedMeshRenderer, TrailRenderer, LineRenderer, Light, Camera,
// OffscreenIndicator, Spinner and ParticleEffect; owns the MaterialTable read from
// `content`/config/materials.json (throws MaterialError when that file is broken; a missing file is a
// warning and an empty table), a RenderWorld and a ParticleSystemWorld; provides a Screen unless one is
// provided already. Install after the physics world, so that bullets are cast after the physics step.
// A second call logs a warning and does nothing.
void installRender(Engine& engine, const Content& content);
// As above, with the Content service the app provided, else the content folder found from the working
// directory.
void installRender(Engine& engine);

}  // namespace engine

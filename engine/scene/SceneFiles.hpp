// Wires scene files into the engine: a prefab library and the scene manager's builder by build index.
#pragma once

#include "engine/core/Content.hpp"

namespace engine {

class Engine;
class PrefabLibrary;

// Provides a PrefabLibrary service (owned by the engine; kept if one is already there) and sets the
// scene manager's builder, so that scenes().load(i) loads the file index.json lists for i. The content
// folder is the engine's Content service when provided (looked up at each load), else `content`.
PrefabLibrary& installSceneFiles(Engine& engine, const Content& content);

}  // namespace engine

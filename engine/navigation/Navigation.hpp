// Installs navigation in an engine: registers NavSurface, NavObstacle and NavMeshAgent for scene
// files and owns the NavigationWorld that builds the mesh and moves the agents.
#pragma once

namespace engine {

class Engine;

void installNavigation(Engine& engine);

}  // namespace engine

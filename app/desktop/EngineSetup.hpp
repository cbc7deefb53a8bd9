// The engine the desktop game plays on: the shared setup of app/common (the same game as the headless
// runner), plus what only a window needs: the simulated viewer left to the player.
#pragma once

#include <memory>
#include <string>

#include "app/common/GameSetup.hpp"
#include "app/desktop/DesktopOptions.hpp"

namespace desktop {

// Throws app::SetupError (bad save, broken settings) with a message for the player.
// `trace`, when given, gets the services' trace lines (analytics, ads), as the headless runner's stdout does.
std::unique_ptr<app::GameSetup> makeEngine(const DesktopOptions& options, std::ostream* trace = nullptr);

// The scene to start: the option's, else the start scene (0) if the build-index table lists it and its
// file is there, else the city (1), else the demo scene file.
std::string startScene(const DesktopOptions& options, const engine::Content& content);

}  // namespace desktop

// precinct: the desktop game. A portrait window, the city drawn from the scene, the UI drawn with
// Dear ImGui, the mouse as a finger.
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/GameSetup.hpp"
#include "app/desktop/DesktopGame.hpp"
#include "app/desktop/DesktopOptions.hpp"
#include "app/desktop/Window.hpp"
#include "engine/core/SceneManager.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::DesktopOptions options;
    try {
        options = desktop::parseDesktopOptions(args);
    } catch (const desktop::UsageError& e) {
        std::fprintf(stderr, "precinct: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "precinct: %s\n", e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(desktop::desktopUsage(), stdout);
        return 0;
    }
    try {
        desktop::DesktopGame game(options);
        return game.run();
    } catch (const desktop::DisplayError& e) {
        std::fprintf(stderr, "precinct: %s\n", e.what());
        return 3;
    } catch (const desktop::UsageError& e) {  // a --replay that cannot play where it was told to
        std::fprintf(stderr, "precinct: %s\n", e.what());
        return 2;
    } catch (const app::SetupError& e) {
        std::fprintf(stderr, "precinct: %s\n", e.what());
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "precinct: scene %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "precinct: %s\n", e.what());
    } catch (...) {
        // Nothing may end the game by aborting: the player always gets a message and an exit status.
        std::fputs("precinct: stopped by an unknown error\n", stderr);
    }
    return 1;
}

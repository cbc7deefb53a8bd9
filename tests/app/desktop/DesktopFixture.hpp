// An engine with the engine's modules installed as the game installs them, over a scratch content
// folder with a few materials and a figure's animation controller: the state the desktop draws, built
// in code.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Screen.hpp"
#include "engine/setup/Modules.hpp"

namespace desktop::testing {

class DesktopTest : public ::testing::Test {
protected:
    DesktopTest() {
        // Test processes may run in parallel; each gets a folder of its own.
        root = std::filesystem::temp_directory_path() / ("precinct-desktop-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "config");
        std::filesystem::create_directories(root / "animators");
        std::ofstream(root / "config" / "materials.json") << R"({
          "red": {"color": [1, 0, 0, 1]},
          "glass": {"color": [0, 0, 1, 0.4], "transparent": true}
        })";
        std::ofstream(root / "animators" / "figure.json") << R"({
          "parameters": [{"name": "run", "type": "bool"}, {"name": "die", "type": "trigger"}],
          "default": "idle",
          "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "run", "length": 0.7, "loop": true},
                     {"name": "die", "length": 1}],
          "transitions": [{"from": "any", "to": "die", "when": [{"param": "die"}]},
                          {"from": "idle", "to": "run", "when": [{"param": "run", "op": "==", "value": true}]}]
        })";
        content = engine::Content{root};
        engine.provide<engine::Content>(&content);
        engine::installModules(engine, content);
        engine.get<engine::Screen>() = engine::Screen{540, 960};
    }
    ~DesktopTest() override { std::filesystem::remove_all(root); }

    engine::Scene& scene() { return engine.scene(); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    engine::Engine engine{3};
    std::filesystem::path root;
    engine::Content content;
};

}  // namespace desktop::testing

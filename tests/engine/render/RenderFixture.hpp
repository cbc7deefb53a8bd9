// An engine with render state installed over a scratch content folder holding a small material table.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Render.hpp"
#include "engine/render/Screen.hpp"

namespace engine::testing {

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        // Tests may run as parallel processes; each needs a folder of its own.
        root = std::filesystem::temp_directory_path() /
               ("precinct-render-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "config");
        std::ofstream(root / "config" / "materials.json") << R"({
          "white": {"color": [1, 1, 1, 1]},
          "red": {"color": "#ff0000"},
          "glass": {"color": [0, 0, 1, 0.5], "transparent": true}
        })";
        installRender(engine, Content{root});
        engine.get<Screen>() = Screen{1000, 2000};
    }
    ~RenderTest() override { std::filesystem::remove_all(root); }

    Scene& scene() { return engine.scene(); }
    // Frames at 50 fps: one fixed step each.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    Engine engine{5};
    std::filesystem::path root;
};

}  // namespace engine::testing

// An engine with animation installed over a scratch content folder, and a component whose operations
// clip events call.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animation.hpp"
#include "engine/animation/AnimatorLibrary.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine::testing {

// Counts the clip events that reach it; `onStrike` lets a test act from inside one.
class Striker : public Component {
public:
    int strikes = 0;
    int steps = 0;
    std::function<void(Striker&)> onStrike;
    void strike() {
        ++strikes;
        if (onStrike) onStrike(*this);
    }
    void step() { ++steps; }
    static void describe(TypeBuilder<Striker>& t) { t.op("strike", &Striker::strike).op("step", &Striker::step); }
};

class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        // Tests may run as parallel processes; each needs a folder of its own.
        root = std::filesystem::temp_directory_path() /
               ("precinct-anim-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "animators");
        engine.types().add<Striker>("Striker");
        installAnimation(engine, Content{root});
    }
    ~AnimTest() override { std::filesystem::remove_all(root); }

    AnimatorLibrary& library() { return engine.get<AnimatorLibrary>(); }
    void writeController(const std::string& name, const std::string& text) {
        std::ofstream(root / "animators" / (name + ".json")) << text;
    }
    // An active object carrying an Animator on `controller` (and a Striker unless told otherwise).
    Animator& figure(const std::string& controller, bool withStriker = true, const std::string& name = "Figure") {
        SceneObject& o = engine.scene().createObject(name);
        if (withStriker) o.addComponent<Striker>();
        auto& a = o.addComponent<Animator>();
        a.controller = controller;
        return a;
    }
    // Frames at 50 fps.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    Engine engine{3};
    std::filesystem::path root;
};

}  // namespace engine::testing

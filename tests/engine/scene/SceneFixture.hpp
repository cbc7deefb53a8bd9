// Test component types with a field of every kind, and an engine with scene files installed.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/PrefabLibrary.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace engine::testing {

using Journal = std::vector<std::string>;
// Components are made by the registry's factory, so they find the test's journal here.
inline Journal* journal = nullptr;

class Marker : public Component {
public:
    int id = 0;
    static void describe(TypeBuilder<Marker>& t) { t.field("id", &Marker::id); }
};

class Probe : public Component {
public:
    int count = 0;
    float speed = 1.0f;
    bool flag = false;
    std::string label = "p";
    Vec3 offset;
    Color tint;
    Ref<SceneObject> target;
    Ref<Marker> mark;
    std::vector<Ref<SceneObject>> points;
    std::vector<int> costs;
    OpBinding onClick;

    int clicks = 0;
    std::string targetAtAwake;  // what awake saw: fields must be set before it

    void click() { ++clicks; }
    void awake() override {
        targetAtAwake = target ? target->name() : "-";
        note("awake");
    }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void onDestroy() override { note("onDestroy"); }
    void note(const std::string& what) const {
        if (journal) journal->push_back(label + "." + what);
    }
    static void describe(TypeBuilder<Probe>& t) {
        t.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("mark", &Probe::mark)
            .field("points", &Probe::points)
            .field("costs", &Probe::costs)
            .field("onClick", &Probe::onClick)
            .op("click", &Probe::click);
    }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        journal = &events;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() / ("precinct-scene-" + std::string(info->test_suite_name()) + "-" +
                                                        info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        engine.types().add<Probe>("Probe");
        engine.types().add<Marker>("Marker");
        prefabs = &installSceneFiles(engine, Content{dir});
    }
    ~SceneTest() override {
        journal = nullptr;
        std::filesystem::remove_all(dir);
    }

    // Writes a file below the test's own content folder.
    void write(const std::string& relative, std::string_view text) { std::ofstream(dir / relative) << text; }

    // Loads inline JSON as the active scene and wakes it.
    Scene& load(std::string_view text) {
        engine.scenes().setActive(SceneLoader(engine).loadText(text, "test.json"));
        return engine.scene();
    }
    // The message of the SceneError that loading `text` as "broken.json" throws.
    std::string loadError(std::string_view text) {
        try {
            SceneLoader(engine).loadText(text, "broken.json");
        } catch (const SceneError& e) {
            return e.what();
        }
        return "(loaded without error)";
    }
    SceneObject& at(std::string_view path) {
        SceneObject* o = engine.scene().findByPath(path);
        if (!o) throw std::runtime_error("no object at " + std::string(path));
        return *o;
    }
    Probe& probe(std::string_view path) { return *at(path).getComponent<Probe>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }

    std::filesystem::path dir;  // this test's content folder, removed afterwards
    Journal events;             // declared before the engine: tearing the scene down may still record
    Engine engine{1};
    PrefabLibrary* prefabs = nullptr;
};

}  // namespace engine::testing

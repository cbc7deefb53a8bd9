// A tiny engine with an empty scene, and a component that records every hook it receives.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string label = "r";
    // Set by tests to act from inside a hook.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onPing;
    int pings = 0;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void ping() {
        ++pings;
        note("ping");
        if (onPing) onPing(*this);
    }
    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    static void describe(TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label).field("pings", &Recorder::pings).op("ping", &Recorder::ping);
    }
};

// A component with only an update hook; per-frame cost tests count these.
class Quiet : public Component {};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() { engine.types().add<Recorder>("Recorder"); }

    Scene& scene() { return engine.scene(); }
    Recorder& addRecorder(SceneObject& o, const std::string& label) {
        auto owned = engine.types().find("Recorder")->create();
        auto& r = static_cast<Recorder&>(*owned);
        r.journal = &journal;
        r.label = label;
        o.attach(std::move(owned));
        return r;
    }
    // Frames at 50 fps: exactly one fixed step per frame.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Entries of the journal that mention `label`, for order checks.
    Journal only(const std::string& what) const {
        Journal out;
        for (const auto& e : journal)
            if (e.find(what) != std::string::npos) out.push_back(e);
        return out;
    }

    Journal journal;  // outlives the engine: tearing the scene down still records onDisable/onDestroy
    Engine engine{7};
};

}  // namespace engine::testing

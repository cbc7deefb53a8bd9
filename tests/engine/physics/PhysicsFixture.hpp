// A tiny engine with physics installed, builders for the shapes tests use, and a component that writes
// every physics callback it receives into a journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine::testing {

using Journal = std::vector<std::string>;

// Writes "label.enter(Other)", "label.stay(Other)", "label.exit(Other)" for triggers and
// "label.hit(Other)", "label.touch(Other)", "label.leave(Other)" for contacts.
class Probe : public Component {
public:
    Journal* journal = nullptr;
    std::string label;
    std::vector<Collision> contacts;  // every Collision received, in order
    // Set by tests to act from inside a callback.
    std::function<void(Probe&, Collider&)> onEnter;
    std::function<void(Probe&, const Collision&)> onHit;

    void onTriggerEnter(Collider& other) override {
        note("enter", other.object());
        if (onEnter) onEnter(*this, other);
    }
    void onTriggerStay(Collider& other) override { note("stay", other.object()); }
    void onTriggerExit(Collider& other) override { note("exit", other.object()); }
    void onCollisionEnter(const Collision& c) override {
        contacts.push_back(c);
        note("hit", *c.object);
        if (onHit) onHit(*this, c);
    }
    void onCollisionStay(const Collision& c) override {
        contacts.push_back(c);
        note("touch", *c.object);
    }
    void onCollisionExit(const Collision& c) override {
        contacts.push_back(c);
        note("leave", *c.object);
    }

private:
    void note(const char* what, const SceneObject& other) {
        if (journal) journal->push_back(label + "." + what + "(" + other.name() + ")");
    }
};

// Strips the "label." prefix and "(Other)" suffix: what happened, in order.
inline Journal phases(const Journal& entries) {
    Journal out;
    for (const auto& e : entries) out.push_back(e.substr(e.find('.') + 1, e.find('(') - e.find('.') - 1));
    return out;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        installPhysics(engine);
        world = &engine.get<PhysicsWorld>();
    }

    Scene& scene() { return engine.scene(); }

    SceneObject& object(const std::string& name, const Vec3& position, SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.setPosition(position);
        return o;
    }
    SceneObject& box(const std::string& name, const Vec3& position, const Vec3& size = Vec3::one(),
                     bool trigger = false, SceneObject* parent = nullptr) {
        SceneObject& o = object(name, position, parent);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    SceneObject& ball(const std::string& name, const Vec3& position, float radius = 0.5f, bool trigger = false,
                      SceneObject* parent = nullptr) {
        SceneObject& o = object(name, position, parent);
        auto& c = o.addComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return o;
    }
    // A body without gravity unless asked: tests move it on purpose.
    Rigidbody& body(SceneObject& o, bool kinematic = false, bool gravity = false, float mass = 1.0f) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        rb.mass = mass;
        return rb;
    }
    Probe& probe(SceneObject& o, const std::string& label) {
        auto& p = o.addComponent<Probe>();
        p.journal = &journal;
        p.label = label;
        return p;
    }
    // Frames of 0.02 s: exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    // "v3": a label per case of a table.
    static std::string label(char prefix, std::size_t i) {
        std::string out(1, prefix);
        out += std::to_string(i);
        return out;
    }
    // The journal entries of one label, for per-side sequences.
    Journal of(const std::string& label) const {
        Journal out;
        for (const auto& e : journal)
            if (e.rfind(label + ".", 0) == 0) out.push_back(e);
        return out;
    }
    Journal take() {
        Journal out;
        out.swap(journal);
        return out;
    }

    Journal journal;  // outlives the engine: tearing the scene down must not call into it
    Engine engine{3};
    PhysicsWorld* world = nullptr;
};

}  // namespace engine::testing

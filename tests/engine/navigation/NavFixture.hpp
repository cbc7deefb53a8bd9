// A tiny engine with navigation installed, helpers that lay out ground, walls and agents in code, and
// a frame loop that can watch every step.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavObstacle.hpp"
#include "engine/navigation/NavSurface.hpp"
#include "engine/navigation/Navigation.hpp"
#include "engine/navigation/NavigationWorld.hpp"

namespace engine::testing {

inline float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

inline float pathLength(const std::vector<Vec3>& corners) {
    float total = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
    return total;
}

// An engine with navigation and a few builders; table tests make one per case.
class Town {
public:
    Town() { installNavigation(engine); }

    Scene& scene() { return engine.scene(); }
    NavigationWorld& world() { return engine.get<NavigationWorld>(); }

    // A box of the given kind, its fields set before it switches on (as a scene file does).
    template <class Box>
    SceneObject& box(const std::string& name, const Vec3& at, const Vec3& size, bool active = true,
                     SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.setActive(false);
        o.setLocalPosition(at);
        o.addComponent<Box>().size = size;
        o.setActive(active);
        return o;
    }
    SceneObject& ground(const Vec3& at, const Vec3& size, bool active = true) {
        return box<NavSurface>("Ground", at, size, active);
    }
    // A wall standing on the ground at y = 0, `size` across.
    SceneObject& wall(const std::string& name, const Vec3& at, const Vec3& size, bool active = true) {
        return box<NavObstacle>(name, {at.x, size.y * 0.5f, at.z}, size, active);
    }
    NavMeshAgent& agent(const std::string& name, const Vec3& at) {
        SceneObject& o = scene().createObject(name);
        o.setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }

    // Frames at 50 fps; `each` (optional) runs after every frame and may stop the run by returning true.
    int frames(int n, const std::function<bool()>& each = {}) {
        for (int i = 0; i < n; ++i) {
            engine.frame(0.02f);
            if (each && each()) return i + 1;
        }
        return n;
    }

    Engine engine{7};
};

class NavTest : public ::testing::Test, public Town {};

}  // namespace engine::testing

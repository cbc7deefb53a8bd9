// A box in the scene that shapes the walkable mesh: the common part of NavSurface (ground agents walk
// on) and NavObstacle (a building or wall that carves it). The object's world transform applies.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {

class NavigationWorld;

class NavBox : public Component {
public:
    enum class Role { Surface, Obstacle };

    // How far from the scene's origin (metres, world space, on every axis) a box may reach: a city
    // fits many times over. A box reaching further is left out of the mesh with a warning.
    static constexpr float kMaxReach = 2048.0f;

    // Designer values, in the object's local space.
    Vec3 size;           // metres; a surface with size.y = 0 is a flat plane
    Vec3 center;         // metres, offset of the box's middle from the object's origin

    Role role() const { return role_; }

    // While active and enabled the box is part of the mesh; switching it on or off (or moving it)
    // rebuilds the tiles it touches at the next navigation frame step.
    void onEnable() override;
    void onDisable() override;
    ~NavBox() override;

protected:
    NavBox(Role role, Vec3 defaultSize) : size(defaultSize), role_(role) {}

private:
    friend class NavigationWorld;
    Role role_;
    NavigationWorld* world_ = nullptr;  // set while the world counts this box
};

}  // namespace engine

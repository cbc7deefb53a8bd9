// Internal to engine/navigation: the world-space geometry of one NavBox, as the tile builder reads it.
#pragma once

#include <vector>

#include "engine/core/Vec3.hpp"

namespace engine {

class NavBox;

struct NavShape {
    bool obstacle = false;
    // Triangles wound so that their normals point out of the box (up, for a plane).
    std::vector<Vec3> verts;
    std::vector<int> tris;
    // Obstacles: the box's outline seen from above (convex, counter-clockwise in x-z), for carving.
    std::vector<Vec3> footprint;
    Vec3 min;
    Vec3 max;
    // False when the box reaches past NavBox::kMaxReach (or is not finite): it takes no part in the mesh.
    bool usable = true;

    // Takes the box's current world transform, size and centre.
    static NavShape of(const NavBox& box);
    bool overlaps(const Vec3& lo, const Vec3& hi) const {
        return min.x <= hi.x && max.x >= lo.x && min.z <= hi.z && max.z >= lo.z;
    }
};

}  // namespace engine

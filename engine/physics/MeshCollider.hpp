// Static level geometry: the ground, roads and buildings as a triangle list, a set of boxes, or both.
// It is never part of a moving body.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.hpp"

namespace engine {

class MeshCollider : public Collider {
public:
    // Designer values, in the object's local space. The world reads them when the collider enters it
    // and whenever their lengths change; after editing values in place, call rebuild().
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
    std::vector<Vec3> boxCenters;
    std::vector<Vec3> boxSizes;  // one per entry of boxCenters, full edge lengths

    // Replaces the triangle list.
    void setTriangles(std::vector<Vec3> vertices, std::vector<int> triangles);
    // Appends an axis-aligned box of the box set.
    void addBox(const Vec3& center, const Vec3& size);
    // Makes the world build the shape again at its next step.
    void rebuild() { ++version_; }

    ShapeDescription shapeDescription() const override;
    static void describe(TypeBuilder<MeshCollider>& t);

private:
    std::uint64_t version_ = 0;
};

}  // namespace engine

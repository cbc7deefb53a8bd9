/*
 * Holds the geometry lists and describes them by a key instead of copying them. Each edit made
 * through the methods raises the version, which changes the key.
 */
#include "engine/physics/MeshCollider.hpp"

namespace engine {

void MeshCollider::setTriangles(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ++version_;
}

void MeshCollider::addBox(const Vec3& center, const Vec3& size) {
    boxCenters.push_back(center);
    boxSizes.push_back(size);
    ++version_;
}

ShapeDescription MeshCollider::shapeDescription() const {
    ShapeDescription desc;
    desc.kind = ShapeDescription::Kind::Mesh;
    // The lengths catch edits made straight to the lists; rebuild() catches edits in place.
    std::uint64_t key = version_;
    // Multiplying before each addition makes order count: from version 0, lengths 8 then 12 give
    // 8000036, but 12 then 8 give 12000044. Overflow merely wraps.
    for (std::size_t n : {vertices.size(), triangles.size(), boxCenters.size(), boxSizes.size()})
        key = key * 1000003u + n;
    desc.meshKey = key;
    return desc;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    describeCollider(t);
    t.field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("boxCenters", &MeshCollider::boxCenters)
        .field("boxSizes", &MeshCollider::boxSizes);
}

}  // namespace engine

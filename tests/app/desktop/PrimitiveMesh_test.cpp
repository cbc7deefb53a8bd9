// The primitive meshes: outward winding (the renderer culls by it), unit normals, documented sizes.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "app/desktop/gl/PrimitiveMesh.hpp"

namespace desktop::gl {
namespace {

// Builds each primitive at both detail levels and measures the result. Extent pairs a shape with
// the bounding box its mesh must fill, and the parameterised test runs once per Extent, checking
// bounds, normal length and triangle winding. The last test settles which way the two flat shapes
// face.
struct Extent {
    Primitive shape;
    const char* name;
    glm::vec3 min, max;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Extent> {};

TEST_P(PrimitiveMeshTest, TrianglesFaceOutwardWithUnitNormalsAndUnitSize) {
    const Extent& e = GetParam();
    for (Detail detail : {Detail::Full, Detail::Low}) {
    SCOPED_TRACE(detail == Detail::Full ? "full detail" : "low detail");
    MeshData mesh = buildPrimitive(e.shape, detail);
    // An empty mesh would slip through the winding loop without a single comparison.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        glm::vec3 p(v.px, v.py, v.pz);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        EXPECT_NEAR(glm::length(glm::vec3(v.nx, v.ny, v.nz)), 1.0f, 1e-4f) << e.name;
    }
    // The box must be reached, not just respected, at low detail too. A ring of radius 0.5 with
    // six corners starting on the x axis would reach only 0.433 in z and fail.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], e.min[axis], 1e-4f) << e.name << " axis " << axis;
        EXPECT_NEAR(hi[axis], e.max[axis], 1e-4f) << e.name << " axis " << axis;
    }
    int inward = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
        const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
        const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
        glm::vec3 pa(a.px, a.py, a.pz), pb(b.px, b.py, b.pz), pc(c.px, c.py, c.pz);
        // The cross product follows the winding: corners (0,0,0), (1,0,0), (0,1,0) give +z. Its
        // length is twice the triangle's area, so the near-zero check below skips triangles with
        // no direction.
        glm::vec3 face = glm::cross(pb - pa, pc - pa);
        if (glm::length(face) < 1e-9f) continue;  // pole triangles collapse to a line
        // The sum is left unnormalised because only the sign of the dot product counts.
        glm::vec3 normal = glm::vec3(a.nx, a.ny, a.nz) + glm::vec3(b.nx, b.ny, b.nz) + glm::vec3(c.nx, c.ny, c.nz);
        if (glm::dot(face, normal) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << e.name << ": triangles wound against their normals would be culled from outside";
    }
}

// The capsule is 2 tall and the other solids 1, which primitiveScale has to allow for when it
// sizes them.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(Extent{Primitive::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      Extent{Primitive::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      Extent{Primitive::Capsule, "capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      Extent{Primitive::Cylinder, "cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      Extent{Primitive::Plane, "plane", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
                      Extent{Primitive::Quad, "quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The winding test cannot tell a flipped flat shape, since turning both normals and triangles over
// keeps them in agreement. The sign of the normal settles it here.
TEST(PrimitiveMesh, FlatShapesFaceWhereTheEngineSays) {
    // A plane faces up for the ground; a quad faces -z, towards a camera looking along +z.
    EXPECT_GT(buildPrimitive(Primitive::Plane).vertices.front().ny, 0.99f);
    EXPECT_LT(buildPrimitive(Primitive::Quad).vertices.front().nz, -0.99f);
}

}  // namespace
}  // namespace desktop::gl

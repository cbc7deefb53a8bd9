// The frame's shapes as one stream of world-space, already lit triangles: each shape's mesh is
// transformed and lit on the CPU and appended, so that all opaque shapes go to the driver in one draw,
// their shadows in another and the see-through ones in a third. A software rasteriser pays a fixed
// price per instance of an instanced draw (several microseconds) and runs vertex shaders on one
// thread; for thousands of small figures both cost more than doing their few dozen vertices here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/desktop/gl/Gl.hpp"
#include "app/desktop/gl/PrimitiveMesh.hpp"

namespace desktop::gl {

// How a vertex is drawn.
enum VertexFlags : std::uint8_t {
    kLit = 0,
    kUnlit = 1,   // shown at its own colour: glows, signs
    kPaving = 2,  // lit, with the ground's block pattern drawn over it per pixel
};

// The sun and sky the vertices are lit by.
struct Lighting {
    glm::vec3 toLight{0.0f, 1.0f, 0.0f};  // unit, towards the sun
    glm::vec3 sun{1.0f};                  // colour × intensity
    glm::vec3 sky{0.5f};                  // ambient from above
    glm::vec3 ground{0.3f};               // ambient from below
    glm::vec3 eye{0.0f};                  // camera position, for the rim light
};

class GeometryBatch {
public:
    GeometryBatch();
    ~GeometryBatch();
    GeometryBatch(const GeometryBatch&) = delete;
    GeometryBatch& operator=(const GeometryBatch&) = delete;

    // Starts a frame lit by `lighting`.
    void clear(const Lighting& lighting);
    // Index of the next triangle corner appended: ranges for draw() are taken from it.
    std::size_t indexCount() const { return indices_.size(); }
    std::size_t vertexCount() const { return vertices_.size(); }

    // Appends the mesh transformed by `model` (a rotation, scale and translation), in one colour. Only
    // the triangles facing the eye are kept: a software rasteriser pays nearly as much for a triangle it
    // culls as for one it draws. With `castsShadow` the triangles facing the sun also go to the shadow
    // range (they flatten into a convex shape's shadow exactly once).
    void append(const MeshData& mesh, const glm::mat4& model, const glm::vec4& colour, std::uint8_t flags = kLit,
                bool castsShadow = false);
    // Appends a flat quad from four corners whose vertices carry their place in the quad (-1..1, as
    // 0..255 in the red and green channels) in place of a colour, for the soft shadow blobs.
    void appendBlob(const glm::vec3 corners[4]);

    // Sends what was appended to the driver (orphaning last frame's buffers, never waiting on them).
    void upload();
    // Draws indices [first, first + count) of the last upload; the caller binds the shader.
    void draw(std::size_t first, std::size_t count) const;
    // Draws the sun-facing triangles of every shape appended with castsShadow.
    void drawShadows() const { draw(indices_.size(), shadowIndices_.size()); }
    std::size_t shadowTriangles() const { return shadowIndices_.size() / 3; }

private:
    struct Vertex {
        float px, py, pz;
        std::uint8_t colour[4];
        std::uint8_t flags[4];
    };

    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
    Lighting lighting_;
    std::vector<Vertex> scratch_;        // one mesh, transformed, before culling
    std::vector<std::uint32_t> remap_;   // its vertex → place in vertices_, or unused
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> shadowIndices_;  // uploaded after indices_
};

}  // namespace desktop::gl

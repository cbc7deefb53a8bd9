/*
 * Moves meshes into world space and lights them on the CPU, gathering them in one vertex array
 * with two index lists: one for triangles that face the eye, one for those that cast shadows. A
 * frame starts with clear(), which sets the lighting and the eye that append() uses; upload() then
 * sends everything to the GPU, and draw() picks out ranges of the first list. Anything appended
 * after upload() is not drawn until the next upload.
 */
#include "app/desktop/gl/GeometryBatch.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace desktop::gl {

namespace {

// Attribute slots shared with the shaders in ShaderSources.cpp.
constexpr GLuint kPosition = 0;
constexpr GLuint kColour = 1;
constexpr GLuint kFlags = 2;

const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Marks a scratch vertex that has not been copied into the batch yet.
constexpr std::uint32_t kUnused = 0xFFFFFFFFu;

// Clamping first keeps light above 1 from wrapping round in the cast; 0.5 becomes 128.
std::uint8_t toByte(float channel) { return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

GeometryBatch::GeometryBatch() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array object records this binding, so it must be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, px)));
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(kFlags);
    // Not normalised, unlike the colour: the shader receives a flag of 2 as 2.0, not 2/255.
    glVertexAttribPointer(kFlags, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, flags)));
    glBindVertexArray(0);
}

GeometryBatch::~GeometryBatch() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GeometryBatch::clear(const Lighting& lighting) {
    lighting_ = lighting;
    vertices_.clear();
    indices_.clear();
    shadowIndices_.clear();
}

void GeometryBatch::append(const MeshData& mesh, const glm::mat4& model, const glm::vec4& colour, std::uint8_t flags,
                           bool castsShadow) {
    // Normals go through the inverse transpose, which for rotation × scale is each column divided by
    // its squared length.
    glm::mat3 m(model);
    glm::mat3 normals = m;
    // A column scaled by 2 is divided by 4, leaving the inverse scale 0.5. The lower bound avoids
    // dividing by zero when an axis is flattened to nothing.
    for (int c = 0; c < 3; ++c) normals[c] /= std::max(glm::dot(m[c], m[c]), 1e-12f);
    const glm::vec3 t(model[3]);
    const glm::vec3 base(colour);
    const std::uint8_t alpha = toByte(colour.a);
    const Lighting& l = lighting_;
    // Transform and light into scratch space, then keep the triangles facing the eye (and, for shadow
    // casters, those facing the sun) and only the vertices they use: a software rasteriser runs its
    // vertex stage on one thread, so vertices of culled faces are worth leaving out.
    scratch_.clear();
    for (const MeshVertex& v : mesh.vertices) {
        glm::vec3 p = m * glm::vec3(v.px, v.py, v.pz) + t;
        glm::vec3 lit = base;
        if (flags != kUnlit) {
            glm::vec3 n = normals * glm::vec3(v.nx, v.ny, v.nz);
            float length = glm::length(n);
            if (length > 0.0f) n /= length;
            float sun = std::max(glm::dot(n, l.toLight), 0.0f);
            // The ambient part blends by the normal's height: all sky at n.y = 1, all ground at
            // -1, half of each for a wall.
            glm::vec3 light = l.ground + (l.sky - l.ground) * (0.5f + 0.5f * n.y) + l.sun * sun;
            // A soft rim keeps silhouettes apart when two shapes of one colour overlap.
            glm::vec3 toEye = l.eye - p;
            float distance = glm::length(toEye);
            // Zero where the surface faces the eye and 1 where it is edge-on or turned away. The
            // cube keeps the rim narrow: at a cosine of 0.5 it adds only 0.12 × 0.125 = 0.015.
            float edge = 1.0f - std::max(distance > 0.0f ? glm::dot(n, toEye) / distance : 1.0f, 0.0f);
            lit = base * light + glm::vec3(0.12f * edge * edge * edge);
        }
        scratch_.push_back({p.x, p.y, p.z, {toByte(lit.r), toByte(lit.g), toByte(lit.b), alpha}, {flags, 0, 0, 0}});
    }
    remap_.assign(scratch_.size(), kUnused);
    // Copies a vertex into the batch on first use and returns its batch index from then on, so
    // triangles of this mesh share vertices across both index lists.
    auto use = [this](std::uint16_t local) {
        if (remap_[local] == kUnused) {
            remap_[local] = static_cast<std::uint32_t>(vertices_.size());
            vertices_.push_back(scratch_[local]);
        }
        return remap_[local];
    };
    // The meshes are wound so that cross(b - a, c - a) points outwards (see PrimitiveMesh.hpp).
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint16_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        glm::vec3 pa(scratch_[a].px, scratch_[a].py, scratch_[a].pz);
        glm::vec3 pb(scratch_[b].px, scratch_[b].py, scratch_[b].pz);
        glm::vec3 pc(scratch_[c].px, scratch_[c].py, scratch_[c].pz);
        glm::vec3 outward = glm::cross(pb - pa, pc - pa);
        // Positive only when the eye lies on the outer side of the triangle's plane, so edge-on
        // and degenerate triangles drop out. A model matrix that mirrors would flip `outward` and
        // keep the wrong faces.
        if (glm::dot(outward, l.eye - pa) > 0.0f) indices_.insert(indices_.end(), {use(a), use(b), use(c)});
        // Tested apart from the eye, since a face hidden from view can still throw a visible
        // shadow. Only the sign counts.
        if (castsShadow && glm::dot(outward, l.toLight) > 0.0f)
            shadowIndices_.insert(shadowIndices_.end(), {use(a), use(b), use(c)});
    }
}

// Corners must run around the quad in order, as both triangles share the diagonal from 0 to 2. The
// disc coordinates travel in the red and green bytes, arriving as 0 to 1. Blobs skip the facing
// test and join the same index list as lit shapes, so the caller tells them apart by their range.
void GeometryBatch::appendBlob(const glm::vec3 corners[4]) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const std::uint8_t uv[4][2] = {{0, 0}, {0, 255}, {255, 255}, {255, 0}};
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, {uv[i][0], uv[i][1], 0, 255}, {0, 0, 0, 0}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
}

void GeometryBatch::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    std::size_t vertexBytes = vertices_.size() * sizeof(Vertex);
    // Half as much again in reserve, so a slowly growing scene does not change the buffer size
    // every frame.
    if (vertexBytes > vertexCapacity_) vertexCapacity_ = vertexBytes * 3 / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
    if (vertexBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices_.data());

    // Bound before the index buffer, because that binding belongs to whichever vertex array object
    // is current.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    std::size_t litBytes = indices_.size() * sizeof(std::uint32_t);
    std::size_t shadowBytes = shadowIndices_.size() * sizeof(std::uint32_t);
    if (litBytes + shadowBytes > indexCapacity_) indexCapacity_ = (litBytes + shadowBytes) * 3 / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, GL_STREAM_DRAW);
    // Shadow indices follow directly after the lit ones in the same buffer: with 600 lit indices
    // they begin at byte 2400.
    if (litBytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(litBytes), indices_.data());
    if (shadowBytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(litBytes), static_cast<GLsizeiptr>(shadowBytes),
                        shadowIndices_.data());
    glBindVertexArray(0);
}

// `first` and `count` are in indices, not triangles or bytes: a `first` of 300 starts at byte
// 1200.
void GeometryBatch::draw(std::size_t first, std::size_t count) const {
    if (count == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset(first * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

}  // namespace desktop::gl

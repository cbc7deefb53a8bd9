/*
 * Builds dots, bands and loose triangles as a plain list of unindexed vertices on the CPU, then
 * streams the list into one GL buffer and draws it with a single call. The shape methods only
 * append, so they can be mixed freely, and draw() leaves the list in place until clear() empties
 * it. Construction and destruction make GL calls, so both need a current context.
 */
#include "app/desktop/gl/ColourBatch.hpp"

#include <glm/geometric.hpp>

namespace desktop::gl {

ColourBatch::ColourBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // Offsets follow the order of Vertex: three position floats, four colour floats, then u and v
    // from the eighth float on.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(7 * sizeof(float)));
    glBindVertexArray(0);
}

ColourBatch::~ColourBatch() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void ColourBatch::push(const glm::vec3& p, const glm::vec4& c, float u, float v) {
    vertices_.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v});
}

void ColourBatch::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour) {
    push(a, colour);
    push(b, colour);
    push(c, colour);
}

void ColourBatch::billboard(const glm::vec3& centre, float size, const glm::vec4& colour, const glm::vec3& right,
                            const glm::vec3& up) {
    // Half the size each way, so `right` and `up` must be unit vectors: size 0.2 puts each edge
    // 0.1 from the centre.
    glm::vec3 r = right * (size * 0.5f);
    glm::vec3 u = up * (size * 0.5f);
    push(centre - r - u, colour, -1, -1);
    push(centre + r - u, colour, 1, -1);
    push(centre + r + u, colour, 1, 1);
    push(centre - r - u, colour, -1, -1);
    push(centre + r + u, colour, 1, 1);
    push(centre - r + u, colour, -1, 1);
}

void ColourBatch::ribbon(const std::vector<glm::vec3>& points, float width, const glm::vec4& head,
                         const glm::vec4& tail, const glm::vec3& eye) {
    // One point has no direction, and stopping here also keeps `last` at 1 or more for the
    // divisions below.
    if (points.size() < 2) return;
    const float last = static_cast<float>(points.size() - 1);
    auto side = [&](std::size_t i) {
        // The direction runs from the previous to the next point, clamped at the ends: of three
        // points, the middle one uses points[2] - points[0]. Where points coincide or the band
        // runs straight at the eye, the cross product vanishes and the width pinches to zero
        // instead of dividing by zero.
        glm::vec3 along = points[i + 1 < points.size() ? i + 1 : i] - points[i > 0 ? i - 1 : i];
        glm::vec3 across = glm::cross(along, eye - points[i]);
        float length = glm::length(across);
        return length > 1e-6f ? across * (width * 0.5f / length) : glm::vec3(0.0f);
    };
    glm::vec3 prevSide = side(0);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        glm::vec3 nextSide = side(i + 1);
        glm::vec4 c0 = head + (tail - head) * (static_cast<float>(i) / last);
        glm::vec4 c1 = head + (tail - head) * (static_cast<float>(i + 1) / last);
        const glm::vec3 &p0 = points[i], &p1 = points[i + 1];
        push(p0 - prevSide, c0);
        push(p0 + prevSide, c0);
        push(p1 + nextSide, c1);
        push(p0 - prevSide, c0);
        push(p1 + nextSide, c1);
        push(p1 - nextSide, c1);
        // Neighbouring segments share the side vector at their joint, so no gap opens at a bend.
        prevSide = nextSide;
    }
}

void ColourBatch::draw() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) capacity_ = bytes * 2;
    // Fresh storage each time lets the driver keep the old block for draws still using it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
}

}  // namespace desktop::gl

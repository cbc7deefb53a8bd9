// Unlit coloured triangles gathered during a frame and drawn in one call: particle billboards, trail
// ribbons and guide lines.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/desktop/gl/Gl.hpp"

namespace desktop::gl {

class ColourBatch {
public:
    ColourBatch();
    ~ColourBatch();
    ColourBatch(const ColourBatch&) = delete;
    ColourBatch& operator=(const ColourBatch&) = delete;

    void clear() { vertices_.clear(); }
    std::size_t triangleCount() const { return vertices_.size() / 3; }

    void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour);
    // A soft round dot of diameter `size` facing the camera, whose right and up axes are given.
    void billboard(const glm::vec3& centre, float size, const glm::vec4& colour, const glm::vec3& right,
                   const glm::vec3& up);
    // A flat band through the points, turned towards the eye at each point; colours fade from head to
    // tail when they differ.
    void ribbon(const std::vector<glm::vec3>& points, float width, const glm::vec4& head, const glm::vec4& tail,
                const glm::vec3& eye);

    // Draws everything gathered; the caller binds the shader and sets blending.
    void draw();

private:
    struct Vertex {
        float x, y, z;
        float r, g, b, a;
        float u, v;  // inside a dot: -1..1 from its centre; (0, 0) on solid bands
    };
    void push(const glm::vec3& p, const glm::vec4& c, float u = 0.0f, float v = 0.0f);

    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace desktop::gl

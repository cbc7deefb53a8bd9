#include "app/desktop/gl/PrimitiveMesh.hpp"

#include <cmath>
#include <numbers>

namespace desktop::gl {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Segments around (a multiple of 4, so the shape reaches its full width on both axes) and rings from
// pole to pole. Few on purpose: a software rasteriser sets up every triangle of thousands of figures on
// one thread, and small figures do not show the facets.
struct Tessellation {
    int segments;
    int rings;
};
Tessellation tessellation(Detail detail) {
    switch (detail) {
        case Detail::Full: return {12, 8};
        case Detail::Low: return {8, 4};
        case Detail::Tiny: return {4, 2};
    }
    return {12, 8};
}

void quad(MeshData& m, const float (&corners)[4][3], float nx, float ny, float nz) {
    auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (const auto& c : corners) m.vertices.push_back({c[0], c[1], c[2], nx, ny, nz});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    // Each face lists its corners counter-clockwise as seen from outside.
    quad(m, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, 1, 0, 0);
    quad(m, {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, -1, 0, 0);
    quad(m, {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, 0, 1, 0);
    quad(m, {{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, 0, -1, 0);
    quad(m, {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, 0, 0, 1);
    quad(m, {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, 0, 0, -1);
    return m;
}

// A surface of revolution about Y: `profile` gives (radius, y, normal radius, normal y) from the bottom
// pole to the top; rings share vertices so the normals stay smooth.
template <class Profile>
void revolve(MeshData& m, int segments, int rows, Profile&& profile) {
    auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        float radius, y, nr, ny;
        profile(r, radius, y, nr, ny);
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float cx = std::sin(a), cz = std::cos(a);
            m.vertices.push_back({radius * cx, y, radius * cz, nr * cx, ny, nr * cz});
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            auto i0 = static_cast<std::uint16_t>(base + r * stride + s);
            auto i1 = static_cast<std::uint16_t>(i0 + 1);
            auto i2 = static_cast<std::uint16_t>(i0 + stride);
            auto i3 = static_cast<std::uint16_t>(i2 + 1);
            m.indices.insert(m.indices.end(), {i0, i1, i3, i0, i3, i2});
        }
}

MeshData sphere(Tessellation t) {
    MeshData m;
    const int rings = t.rings;
    revolve(m, t.segments, rings, [rings](int r, float& radius, float& y, float& nr, float& ny) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings) - kPi / 2;  // -90° at the bottom pole
        // Exactly zero at the poles: cos(±90°) in floats leaves slivers wound the wrong way.
        nr = (r == 0 || r == rings) ? 0.0f : std::cos(phi);
        ny = std::sin(phi);
        radius = 0.5f * nr;
        y = 0.5f * ny;
    });
    return m;
}

MeshData capsule(Tessellation t) {
    MeshData m;
    // Two half spheres of radius 0.5 whose centres sit 0.5 above and below the middle.
    const int half = t.rings / 2;
    revolve(m, t.segments, 2 * half + 1, [half](int r, float& radius, float& y, float& nr, float& ny) {
        bool top = r > half;
        int k = top ? r - 1 : r;
        float phi = kPi * static_cast<float>(k) / (2 * half) - kPi / 2;
        nr = (k == 0 || k == 2 * half) ? 0.0f : std::cos(phi);
        ny = std::sin(phi);
        radius = 0.5f * nr;
        y = 0.5f * ny + (top ? 0.5f : -0.5f);
    });
    return m;
}

void disc(MeshData& m, int segments, float y, float ny) {
    auto centre = static_cast<std::uint16_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0, 0, ny, 0});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({0.5f * std::sin(a), y, 0.5f * std::cos(a), 0, ny, 0});
    }
    for (int s = 0; s < segments; ++s) {
        auto a = static_cast<std::uint16_t>(centre + 1 + s);
        auto b = static_cast<std::uint16_t>(a + 1);
        // The rim turns from +Z towards +X, which faces up in the engine's axes; the bottom disc flips it.
        if (ny > 0) m.indices.insert(m.indices.end(), {centre, a, b});
        else m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

MeshData cylinder(Tessellation t) {
    MeshData m;
    revolve(m, t.segments, 1, [](int r, float& radius, float& y, float& nr, float& ny) {
        radius = 0.5f;
        y = r == 0 ? -0.5f : 0.5f;
        nr = 1.0f;
        ny = 0.0f;
    });
    disc(m, t.segments, 0.5f, 1.0f);
    disc(m, t.segments, -0.5f, -1.0f);
    return m;
}

MeshData plane() {
    MeshData m;
    quad(m, {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}}, 0, 1, 0);
    return m;
}

MeshData flatQuad() {
    MeshData m;
    quad(m, {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, 0, 0, -1);
    return m;
}

}  // namespace

MeshData buildPrimitive(Primitive shape, Detail detail) {
    Tessellation t = tessellation(detail);
    switch (shape) {
        case Primitive::Box: return box();
        case Primitive::Sphere: return sphere(t);
        case Primitive::Capsule: return capsule(t);
        case Primitive::Cylinder: return cylinder(t);
        case Primitive::Plane: return plane();
        case Primitive::Quad: return flatQuad();
    }
    return box();
}

}  // namespace desktop::gl

/*
 * Turns a NavBox into world-space geometry: triangles wound to face outward, bounds around them
 * and, for a usable obstacle, a convex outline on the ground plane. Corners are transformed first,
 * since triangles, bounds, the range check and the outline all read the same vertex list.
 */
#include "engine/navigation/internal/NavShape.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavBox.hpp"

namespace engine {

namespace {

// Twice the signed area of triangle o, a, b on x-z: positive for a counter-clockwise turn, zero
// when in line. For (0,0), (1,0), (0,1) it gives 1.
float cross2(const Vec3& o, const Vec3& a, const Vec3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Convex hull on the x-z plane, counter-clockwise (monotone chain); repeated points drop out.
std::vector<Vec3> hullXZ(std::vector<Vec3> pts) {
    std::sort(pts.begin(), pts.end(),
              [](const Vec3& a, const Vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    const int n = static_cast<int>(pts.size());
    std::vector<Vec3> hull(pts.size() * 2);
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // The way back starts at the last but one point, as the last is already in the hull; `lower`
    // stops it from popping the first chain.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // The second chain ends on the starting point again, so that repeat is cut.
    hull.resize(static_cast<std::size_t>(k > 1 ? k - 1 : k));
    return hull;
}

}  // namespace

NavShape NavShape::of(const NavBox& box) {
    const SceneObject& o = box.object();
    const Vec3 half = box.size * 0.5f;
    const bool flat = box.size.y == 0.0f;
    NavShape s;
    s.obstacle = box.role() == NavBox::Role::Obstacle;

    // Corner i has +x when bit 0 is set, +y with bit 1, +z with bit 2.
    std::array<Vec3, 8> local{};
    for (int i = 0; i < 8; ++i)
        local[static_cast<std::size_t>(i)] = box.center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                                i & 4 ? half.z : -half.z};
    const int count = flat ? 4 : 8;
    for (int i = 0; i < 8; ++i) {
        // Without height the upper corners would coincide with the lower ones, so they are
        // skipped.
        if (flat && (i & 2)) continue;
        s.verts.push_back(o.transformPoint(local[static_cast<std::size_t>(i)]));
    }
    // Flat: the four corners are 0, 1, 4, 5 of the box, stored as verts 0..3.
    static const int kFlatQuads[1][4] = {{0, 2, 3, 1}};
    static const int kBoxQuads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    const Vec3 mid = o.transformPoint(box.center);
    auto addQuad = [&](const int* q) {
        Vec3 faceMid = (s.verts[q[0]] + s.verts[q[1]] + s.verts[q[2]] + s.verts[q[3]]) * 0.25f;
        // Measured from the transformed centre, so winding stays right even when the object's
        // transform mirrors the box. A flat box faces up however it is turned.
        Vec3 outward = flat ? Vec3::up() : faceMid - mid;
        for (int t = 0; t < 2; ++t) {
            // Splits the quad from its first corner: {0, 4, 6, 2} becomes 0, 4, 6 and 0, 6, 2.
            int a = q[0], b = q[1 + t], c = q[2 + t];
            if (dot(cross(s.verts[b] - s.verts[a], s.verts[c] - s.verts[a]), outward) < 0.0f) std::swap(b, c);
            s.tris.insert(s.tris.end(), {a, b, c});
        }
    };
    if (flat) addQuad(kFlatQuads[0]);
    else
        for (const auto& q : kBoxQuads) addQuad(q);

    s.min = s.max = s.verts[0];
    for (int i = 1; i < count; ++i) {
        const Vec3& v = s.verts[static_cast<std::size_t>(i)];
        s.min = {std::min(s.min.x, v.x), std::min(s.min.y, v.y), std::min(s.min.z, v.z)};
        s.max = {std::max(s.max.x, v.x), std::max(s.max.y, v.y), std::max(s.max.z, v.z)};
    }
    auto inReach = [](float v) { return std::isfinite(v) && std::fabs(v) <= NavBox::kMaxReach; };
    s.usable = std::all_of(s.verts.begin(), s.verts.end(),
                           [&](const Vec3& v) { return inReach(v.x) && inReach(v.y) && inReach(v.z); });
    // Sorting needs comparable numbers, so vertices that are not finite must never reach the hull.
    if (s.obstacle && s.usable) s.footprint = hullXZ(s.verts);
    return s;
}

}  // namespace engine

/*
 * Turns a collider's described size and world scale into a Bullet collision shape. buildShape
 * makes the scale positive, then hands over to the builder for the described kind, which replaces
 * unusable sizes and reports content problems through the warning callback. Bullet keeps raw
 * pointers to child shapes and mesh arrays, so these travel in the returned BuiltShape, which has
 * to live as long as the shape is in use.
 */
#include "engine/physics/bullet/ShapeFactory.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/bullet/Pose.hpp"

namespace engine::detail {

namespace {

enum WarnBit : unsigned { kBadSize = 0, kBadAxis = 1, kBadTriangles = 2, kBadBoxes = 3, kEmptyMesh = 4 };

// Bullet's default margin, kept inside the shape; thin boxes get a thinner one so that it still fits.
constexpr float kMargin = 0.04f;

// Checks a described value before scaling. NaN, infinities, zero and negatives are replaced with a
// warning, while a tiny positive value such as 0.0005 passes here and is raised later by atLeast.
float positive(float v, const char* what, const Collider& c, const ShapeWarning& warn) {
    if (std::isfinite(v) && v > 0.0f) return v;
    warn(kBadSize, std::string(c.typeName()) + " on " + c.object().path() + ": " + what + " must be positive, got " +
                       std::to_string(v) + "; using " + std::to_string(kMinShapeSize));
    return kMinShapeSize;
}

// The silent clamp for scaled values. The finite test is needed because std::max(NaN, x) returns
// NaN; infinity also becomes the minimum.
float atLeast(float v) { return std::isfinite(v) ? std::max(v, kMinShapeSize) : kMinShapeSize; }

std::unique_ptr<btBoxShape> box(const Vec3& fullSize) {
    btVector3 half(atLeast(fullSize.x) * 0.5f, atLeast(fullSize.y) * 0.5f, atLeast(fullSize.z) * 0.5f);
    auto shape = std::make_unique<btBoxShape>(half);
    // Half extents of 0.5, 0.5 and 0.02 give a margin of 0.01, which leaves half of the thinnest
    // side as core. From a half extent of 0.08 upwards the full 0.04 applies.
    float thinnest = std::min({half.x(), half.y(), half.z()});
    shape->setMargin(std::min(kMargin, thinnest * 0.5f));
    return shape;
}

BuiltShape buildBox(const Collider& c, const ShapeDescription& desc, const Vec3& s, const ShapeWarning& warn) {
    Vec3 size{positive(desc.size.x, "size.x", c, warn), positive(desc.size.y, "size.y", c, warn),
              positive(desc.size.z, "size.z", c, warn)};
    BuiltShape out;
    out.shape = box(scale(size, s));
    return out;
}

BuiltShape buildSphere(const Collider& c, const ShapeDescription& desc, const Vec3& s, const ShapeWarning& warn) {
    // A Bullet sphere has one radius, so an uneven scale uses its largest axis: radius 0.5 at
    // scale (1, 3, 2) becomes 1.5.
    float r = positive(desc.radius, "radius", c, warn) * std::max({s.x, s.y, s.z});
    BuiltShape out;
    out.shape = std::make_unique<btSphereShape>(atLeast(r));
    return out;
}

BuiltShape buildCapsule(const Collider& c, const ShapeDescription& desc, const Vec3& s, const ShapeWarning& warn) {
    int axis = desc.axis;
    if (axis < 0 || axis > 2) {
        warn(kBadAxis, "CapsuleCollider on " + c.object().path() + ": direction must be 0 (x), 1 (y) or 2 (z), got " +
                           std::to_string(axis) + "; using 1");
        axis = 1;
    }
    float height = desc.height;
    if (!std::isfinite(height) || height < 0.0f) {
        warn(kBadSize, "CapsuleCollider on " + c.object().path() + ": height must not be negative, got " +
                           std::to_string(height) + "; using 0");
        height = 0.0f;
    }
    const float scales[3] = {s.x, s.y, s.z};
    // Picks the two axes across the capsule: for axis 1 these are z and x. The larger scale sets
    // the radius, since the cross-section stays round.
    float across = std::max(scales[(axis + 1) % 3], scales[(axis + 2) % 3]);
    float r = atLeast(positive(desc.radius, "radius", c, warn) * across);
    // The described height includes both caps: height 2 with radius 0.5 leaves a straight part of
    // 1, and height 0.8 leaves 0.
    float h = height * scales[axis];
    // Bullet measures the straight part between the caps.
    float straight = std::max(0.0f, h - 2.0f * r);
    BuiltShape out;
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 1)
        out.shape = std::make_unique<btCapsuleShape>(r, straight);
    else
        out.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    return out;
}

BuiltShape buildMesh(const MeshCollider& c, const Vec3& s, const ShapeWarning& warn) {
    BuiltShape out;
    const std::string where = "MeshCollider on " + c.object().path();

    std::size_t triangleCount = c.triangles.size() / 3;
    if (c.triangles.size() % 3 != 0)
        warn(kBadTriangles, where + ": triangles holds " + std::to_string(c.triangles.size()) +
                                " indices, not a multiple of 3; the last ones are ignored");
    // Both arrays are filled before Bullet gets their addresses, because later growth could move
    // them. Returning the BuiltShape moves the vectors, which keeps their storage in place.
    out.vertices.reserve(c.vertices.size() * 3);
    for (const Vec3& v : c.vertices) {
        Vec3 p = scale(v, s);
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
    }
    bool badIndex = false;
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const int* tri = &c.triangles[t * 3];
        // Negative indices are ruled out before the cast, which would turn them into huge values.
        // Vertices are never dropped, so the remaining triangles keep their numbering.
        bool inRange =
            std::all_of(tri, tri + 3, [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < c.vertices.size(); });
        if (!inRange) {
            badIndex = true;
            continue;
        }
        out.indices.insert(out.indices.end(), tri, tri + 3);
    }
    if (badIndex)
        warn(kBadTriangles, where + ": triangles with vertex indices outside 0.." + std::to_string(c.vertices.size()) +
                                " are ignored");

    std::size_t boxCount = std::min(c.boxCenters.size(), c.boxSizes.size());
    if (c.boxCenters.size() != c.boxSizes.size())
        warn(kBadBoxes, where + ": " + std::to_string(c.boxCenters.size()) + " box centres but " +
                            std::to_string(c.boxSizes.size()) + " box sizes; using the first " +
                            std::to_string(boxCount));

    std::unique_ptr<btCollisionShape> triangles;
    if (!out.indices.empty()) {
        out.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(out.indices.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(c.vertices.size()), out.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        triangles = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
    }
    // Without boxes the triangle shape stands alone, with no compound around it. With no triangles
    // either, out.shape stays null and the result tests false.
    if (boxCount == 0) {
        if (!triangles) warn(kEmptyMesh, where + " has no triangles and no boxes; it collides with nothing");
        out.shape = std::move(triangles);
        return out;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(boxCount) + (triangles ? 1 : 0));
    for (std::size_t i = 0; i < boxCount; ++i) {
        // Boxes go in first, so child i is box i and the triangles follow at index boxCount. Bad
        // box sizes are clamped without a warning. The compound stores a plain pointer, so parts
        // has to keep the child alive.
        auto part = box(scale(c.boxSizes[i], s));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(scale(c.boxCenters[i], s))), part.get());
        out.parts.push_back(std::move(part));
    }
    if (triangles) {
        compound->addChildShape(btTransform::getIdentity(), triangles.get());
        out.parts.push_back(std::move(triangles));
    }
    out.shape = std::move(compound);
    return out;
}

}  // namespace

BuiltShape buildShape(const Collider& collider, const ShapeDescription& desc, const Vec3& worldScale,
                      const ShapeWarning& warn) {
    // A scale of -2 counts as 2 and a zero scale as 0.001, so the builders never multiply by a
    // negative or zero factor.
    Vec3 s{atLeast(std::fabs(worldScale.x)), atLeast(std::fabs(worldScale.y)), atLeast(std::fabs(worldScale.z))};
    switch (desc.kind) {
        case ShapeDescription::Kind::Box: return buildBox(collider, desc, s, warn);
        case ShapeDescription::Kind::Sphere: return buildSphere(collider, desc, s, warn);
        case ShapeDescription::Kind::Capsule: return buildCapsule(collider, desc, s, warn);
        case ShapeDescription::Kind::Mesh:
            if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) return buildMesh(*mesh, s, warn);
            return {};
    }
    return {};
}

}  // namespace engine::detail

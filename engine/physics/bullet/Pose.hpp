// Poses of scene objects as the physics world reads them, and conversions to Bullet's types.
// Internal to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/Quat.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {
class SceneObject;
}

namespace engine::detail {

// A position and rotation with the scale that applies below them (the object's lossy scale).
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();

    friend bool operator==(const Pose&, const Pose&) = default;
};

// The object's world pose. Computed with the same formulas as SceneObject's accessors, once per
// ancestor: comparing it from step to step tells whether game code moved the object.
Pose worldPose(const SceneObject& object);
// The object's pose in the frame of an ancestor (its position and rotation removed, its scale kept):
// a collider's place inside its body. Changes only when a transform between the two changes.
Pose poseBelow(const SceneObject& object, const SceneObject& ancestor, const Vec3& ancestorScale);
// A point given in the pose's local space.
inline Vec3 pointIn(const Pose& pose, const Vec3& local) {
    return pose.position + pose.rotation * scale(pose.scale, local);
}

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace engine::detail

/*
 * Composes local transforms down the parent chain: both functions recurse up to a starting pose,
 * then apply each child on return.
 */
#include "engine/physics/bullet/Pose.hpp"

#include "engine/core/SceneObject.hpp"

namespace engine::detail {

namespace {

Pose below(const Pose& parent, const SceneObject& child) {
    // Scales multiply per axis, unrotated: parent x 10, scale 2, child x 3 gives 16.
    return {parent.position + parent.rotation * scale(parent.scale, child.localPosition()),
            parent.rotation * child.localRotation(), scale(parent.scale, child.localScale())};
}

}  // namespace

Pose worldPose(const SceneObject& object) {
    if (!object.parent()) return {object.localPosition(), object.localRotation(), object.localScale()};
    return below(worldPose(*object.parent()), object);
}

Pose poseBelow(const SceneObject& object, const SceneObject& ancestor, const Vec3& ancestorScale) {
    // A root also stops here, its own transform ignored, when `ancestor` isn't above `object`.
    if (&object == &ancestor || !object.parent()) return {Vec3::zero(), Quat::identity(), ancestorScale};
    return below(poseBelow(*object.parent(), ancestor, ancestorScale), object);
}

}  // namespace engine::detail

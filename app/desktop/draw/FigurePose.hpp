// Simple procedural motion for the primitive figures: the Animator's current state picks a pose
// (standing, walking, running, carrying, lying), and the figure's limbs, found by their names, swing
// about their shoulders and hips.
#pragma once

#include <string_view>

#include <glm/mat4x4.hpp>

namespace engine {
class SceneObject;
}

namespace desktop {

struct FigurePose {
    enum class Gait { Stand, Walk, Run };
    Gait gait = Gait::Stand;
    bool carrying = false;  // arms held up over the head: the detainee stack rides there
    bool aiming = false;    // both arms forward, holding a gun
    bool striking = false;  // the right arm swings down through a blow (baton, sword)
    bool fallen = false;    // lying on the ground (knocked down, dead, carried as a detainee)
    float time = 0.0f;      // seconds into the state: the phase of the swing
    float progress = 0.0f;  // 0..1 through the state's clip: the phase of a blow
};

// Reads the state name as designers write them ("run", "carryidle", "aimrun", "baton", "die"...).
FigurePose poseFromState(std::string_view state, double stateSeconds, float normalizedTime = 0.0f);

enum class Limb { None, LeftArm, RightArm, LeftLeg, RightLeg };

// A child named like an arm or leg ("ArmL", "left_leg", "Leg 2"); the side comes from the name, else
// from which side of the body it hangs on (its local x).
Limb limbOf(const engine::SceneObject& object);

// Degrees about the limb's own right axis, positive swinging the hanging end backwards.
float limbSwing(const FigurePose& pose, Limb limb);

// Extra transform of the whole figure in its own space: a bob in the stride, or lying on its back.
// `height` is the figure's standing height in its own units, used to lift a lying body onto the ground.
glm::mat4 figureAdjustment(const FigurePose& pose, float height);

}  // namespace desktop

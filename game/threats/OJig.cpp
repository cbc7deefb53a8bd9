/*
 * Swings an object's local position, rotation and scale on three independent sine waves. start
 * stores the resting pose, and update advances one phase per wave and writes the pose as rest plus
 * offset. The phases begin at 0, where the sine is 0, so the motion starts from rest.
 */
#include "game/threats/OJig.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace game {

void OJig::describe(engine::TypeBuilder<OJig>& t) {
    t.field("power", &OJig::power)
        .field("jigPosition", &OJig::jigPosition)
        .field("positionJigAmount", &OJig::positionJigAmount)
        .field("positionFrequency", &OJig::positionFrequency, {.unit = "rad/s"})
        .field("jigRotation", &OJig::jigRotation)
        .field("rotationJigAmount", &OJig::rotationJigAmount, {.unit = "degrees"})
        .field("rotationFrequency", &OJig::rotationFrequency, {.unit = "rad/s"})
        .field("jigScale", &OJig::jigScale)
        .field("scaleJigAmount", &OJig::scaleJigAmount)
        .field("scaleFrequency", &OJig::scaleFrequency, {.unit = "rad/s"});
    t.state("positionTime", &OJig::positionTime).state("rotationTime", &OJig::rotationTime)
        .state("scaleTime", &OJig::scaleTime);
}

void OJig::start() {
    basePosition = object().localPosition();
    baseRotation = object().localRotation();
    baseScale = object().localScale();
}

// Each pose is computed from the stored base, not from the last frame, so errors don't add up.
// Summing phases lets a frequency change without a jump.
void OJig::update() {
    const float dt = time().deltaTime();
    positionTime += dt * positionFrequency;
    rotationTime += dt * rotationFrequency;
    scaleTime += dt * scaleFrequency;
    if (jigPosition) object().setLocalPosition(basePosition + positionJigAmount * (std::sin(positionTime) * power));
    if (jigRotation)
        object().setLocalRotation(baseRotation * engine::Quat::euler(rotationJigAmount * (std::sin(rotationTime) * power)));
    // With the defaults the offset peaks at 0.1 * 0.1 = 0.01, so a scale of 1 swings between 0.99
    // and 1.01, with y opposite to x and z.
    if (jigScale) object().setLocalScale(baseScale + scaleJigAmount * (std::sin(scaleTime) * power));
}

}  // namespace game

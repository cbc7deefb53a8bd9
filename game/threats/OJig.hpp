// A small procedural wobble of a decorative object's position, rotation and scale around its pose on
// the first frame (a pulsing sign, a bobbing balloon).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"

namespace game {

class OJig : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    float power = 0.1f;
    bool jigPosition = true;
    engine::Vec3 positionJigAmount{0.0f, 0.0f, 0.0f};
    float positionFrequency = 10.0f;  // radians per second
    bool jigRotation = true;
    engine::Vec3 rotationJigAmount{0.0f, 0.0f, 0.0f};  // degrees
    float rotationFrequency = 10.0f;
    bool jigScale = true;
    engine::Vec3 scaleJigAmount{0.1f, -0.1f, 0.1f};
    float scaleFrequency = 10.0f;

    // ---- State -------------------------------------------------------------------------------------
    float positionTime = 0.0f, rotationTime = 0.0f, scaleTime = 0.0f;
    engine::Vec3 basePosition;
    engine::Quat baseRotation = engine::Quat::identity();
    engine::Vec3 baseScale{1.0f, 1.0f, 1.0f};

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<OJig>& t);
};

}  // namespace game

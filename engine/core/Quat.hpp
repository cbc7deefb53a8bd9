// A rotation as a unit quaternion, with Euler angles in degrees applied z first, then x, then y.
#pragma once

#include <iosfwd>

#include "engine/core/Vec3.hpp"

namespace engine {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat identity() { return {}; }
    // Turns by z degrees about the forward axis, then x about the right axis, then y about the up
    // axis (all axes fixed, not the turned ones), so y is always a heading about the world's up.
    static Quat euler(float xDegrees, float yDegrees, float zDegrees);
    static Quat euler(const Vec3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // A turn of the given degrees about axis (right-hand rule: +90 about up turns forward into
    // right). A zero axis gives identity.
    static Quat angleAxis(float degrees, const Vec3& axis);
    // The shortest turn that carries the direction of from onto the direction of to; identity if
    // either is zero.
    static Quat fromToRotation(const Vec3& from, const Vec3& to);

    // The Euler angles in degrees, each in [0, 360), such that euler(eulerAngles()) is this rotation.
    // With x at ±90 the y and z turns are the same axis; z is then reported as 0.
    Vec3 eulerAngles() const;
    // Unit length again after arithmetic on the components; a zero quaternion becomes identity.
    Quat normalized() const;
    // The opposite rotation; identity for a zero quaternion.
    Quat inverse() const;

    constexpr Quat operator-() const { return {-x, -y, -z, -w}; }

    // Exact comparison of components; q and -q are the same rotation but compare unequal here, use
    // approximately() to compare rotations.
    friend constexpr bool operator==(const Quat&, const Quat&) = default;
};

// a * b turns by b first, then by a: parent * local = world.
Quat operator*(const Quat& a, const Quat& b);
// Rotates v; q must be of unit length.
Vec3 operator*(const Quat& q, const Vec3& v);

constexpr float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The angle in degrees, in [0, 180], of the turn that takes a to b.
float angle(const Quat& a, const Quat& b);
// Turns from a towards b along the shorter arc, t clamped to [0, 1]; t = 1 gives b itself.
Quat slerp(const Quat& a, const Quat& b, float t);
// Turns from towards to by at most maxDegrees and returns to itself once it is within reach. A
// negative maxDegrees turns away.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// The rotation whose forward is the direction of forward and whose up leans towards up. A zero
// forward has no direction: current comes back unchanged, so a turn towards a target one already
// stands on keeps the old facing. A forward parallel to up takes the shortest turn from +Z.
Quat lookRotation(const Vec3& forward, const Vec3& up, const Quat& current);
inline Quat lookRotation(const Vec3& forward, const Quat& current) {
    return lookRotation(forward, Vec3::up(), current);
}
// True when a and b are rotations less than 0.01 degree apart (q and -q are the same rotation).
bool approximately(const Quat& a, const Quat& b);

std::ostream& operator<<(std::ostream& out, const Quat& q);

}  // namespace engine

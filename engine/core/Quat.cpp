#include "engine/core/Quat.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

#include "engine/core/Math.hpp"

namespace engine {

namespace {

// Conversions run in double: Euler angles read back from a float rotation would otherwise drift by
// visible fractions of a degree near the poles.
constexpr double kDegToRadD = std::numbers::pi / 180.0;
constexpr double kRadToDegD = 180.0 / std::numbers::pi;

Quat fromDoubles(double x, double y, double z, double w) {
    return Quat{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

// Slerp without the clamp, for rotateTowards, whose step fraction may be negative.
Quat slerpUnclamped(const Quat& a, const Quat& b, float t) {
    double d = dot(a, b);
    Quat to = b;
    // q and -q are one rotation; going to the one on a's side of the sphere is the short way round.
    if (d < 0.0) {
        to = -b;
        d = -d;
    }
    double wa = 1.0 - t;
    double wb = t;
    // Nearly equal rotations: sin(theta) is too small to divide by, and a straight blend is exact
    // enough.
    if (d < 0.9995) {
        double theta = std::acos(d);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return fromDoubles(wa * a.x + wb * to.x, wa * a.y + wb * to.y, wa * a.z + wb * to.z, wa * a.w + wb * to.w)
        .normalized();
}

}  // namespace

Quat Quat::euler(float xDegrees, float yDegrees, float zDegrees) {
    double hx = xDegrees * kDegToRadD * 0.5;
    double hy = yDegrees * kDegToRadD * 0.5;
    double hz = zDegrees * kDegToRadD * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product yaw * pitch * roll.
    return fromDoubles(cy * sx * cz + sy * cx * sz,
                       sy * cx * cz - cy * sx * sz,
                       cy * cx * sz - sy * sx * cz,
                       cy * cx * cz + sy * sx * sz);
}

Quat Quat::angleAxis(float degrees, const Vec3& axis) {
    Vec3 unit = axis.normalized();
    if (unit == Vec3::zero()) return identity();
    double half = degrees * kDegToRadD * 0.5;
    double s = std::sin(half);
    return fromDoubles(unit.x * s, unit.y * s, unit.z * s, std::cos(half));
}

Quat Quat::fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 u = from.normalized();
    Vec3 v = to.normalized();
    if (u == Vec3::zero() || v == Vec3::zero()) return identity();
    float d = dot(u, v);
    if (d < -0.999999f) {
        // Opposite directions: any axis across from works; pick one that is not parallel to it.
        Vec3 axis = cross(Vec3::right(), u);
        if (axis.sqrLength() < 1e-6f) axis = cross(Vec3::up(), u);
        return angleAxis(180.0f, axis);
    }
    Vec3 c = cross(u, v);
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    double x = q.x, y = q.y, z = q.z, w = q.w;
    // The entries of the rotation matrix yaw * pitch * roll that the angles can be read from.
    double m00 = 1.0 - 2.0 * (y * y + z * z);
    double m02 = 2.0 * (x * z + w * y);
    double m10 = 2.0 * (x * y + w * z);
    double m11 = 1.0 - 2.0 * (x * x + z * z);
    double m12 = 2.0 * (y * z - w * x);
    double m20 = 2.0 * (x * z - w * y);
    double m22 = 1.0 - 2.0 * (x * x + y * y);
    double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    // Below this the float noise in the matrix outweighs the information about yaw and roll
    // separately (about 0.02 degree either way); treat it as looking straight up or down.
    if (cosPitch > 3e-4) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        yaw = std::atan2(-m20, m00);
    }
    return {normalizeDegrees(static_cast<float>(pitch * kRadToDegD)),
            normalizeDegrees(static_cast<float>(yaw * kRadToDegD)),
            normalizeDegrees(static_cast<float>(roll * kRadToDegD))};
}

Quat Quat::normalized() const {
    double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (len < 1e-12) return identity();
    return fromDoubles(x / len, y / len, z / len, w / len);
}

Quat Quat::inverse() const {
    float sqrLen = dot(*this, *this);
    if (sqrLen == 0.0f) return identity();
    return Quat{-x / sqrLen, -y / sqrLen, -z / sqrLen, w / sqrLen};
}

Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(const Quat& q, const Vec3& v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}

float angle(const Quat& a, const Quat& b) {
    // atan2 of the turn's sine and cosine halves stays accurate for tiny angles, where acos of a
    // dot product near 1 loses most of its digits.
    Quat r = Quat{-a.x, -a.y, -a.z, a.w} * b;
    double s = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    double c = std::fabs(double(r.w));
    return static_cast<float>(2.0 * std::atan2(s, c) * kRadToDegD);
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return slerpUnclamped(a, b, t);
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0.0f || maxDegrees >= total) return to;
    return slerpUnclamped(from, to, maxDegrees / total);
}

Quat lookRotation(const Vec3& forward, const Vec3& up, const Quat& current) {
    Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return current;
    Vec3 r = cross(up, f).normalized();
    if (r == Vec3::zero()) return Quat::fromToRotation(Vec3::forward(), f);
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f, turned into a quaternion from its largest component so
    // that the division is never by a small number.
    float trace = r.x + u.y + f.z;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

bool approximately(const Quat& a, const Quat& b) { return angle(a, b) < 0.01f; }

std::ostream& operator<<(std::ostream& out, const Quat& q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine

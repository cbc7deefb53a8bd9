/*
 * Prints a Vec3 as (x, y, z) with the stream's own number formatting.
 */
#include "engine/core/Vec3.hpp"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, const Vec3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine

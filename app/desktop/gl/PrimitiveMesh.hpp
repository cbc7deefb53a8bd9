// The triangle meshes of the primitive shapes everything in the game is built from, made once on the
// CPU: positions and outward normals, every triangle wound so that cross(b − a, c − a) points outwards
// in the engine's axes (which look clockwise on screen, as the engine's world is left-handed).
#pragma once

#include <cstdint>
#include <vector>

namespace desktop::gl {

// Unit sizes, scaled per instance to the renderer's size: box 1×1×1, sphere diameter 1, cylinder
// diameter 1 and height 1 along Y, capsule diameter 1 and height 2 (its caps stay round when the
// height is twice the diameter, as for a body), plane 1×1 facing +Y, quad 1×1 facing −Z (towards a
// camera that looks along +Z).
enum class Primitive : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kPrimitiveCount = 6;

// Round shapes come in three tessellations: Low for things a few pixels across and for shadows, Tiny
// for specks, where facets do not show. Flat and boxy shapes are the same in all.
enum class Detail : std::uint8_t { Full, Low, Tiny };
inline constexpr int kDetailCount = 3;

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
};

MeshData buildPrimitive(Primitive shape, Detail detail = Detail::Full);

}  // namespace desktop::gl

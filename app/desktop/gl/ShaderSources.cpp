#include "app/desktop/gl/ShaderSources.hpp"

namespace desktop::gl {

// The GLSL version line comes from the platform (Shader prepends it).
// Attribute locations match GeometryBatch.cpp (shapes) and ColourBatch.cpp (effects).
// The batch arrives lit (GeometryBatch lights each vertex on the CPU): the vertex stage of a software
// rasteriser runs on one thread, and these low-poly shapes look the same lit per vertex or per pixel.
// Fog (distance is not linear across a big ground tile) and the ground's paving pattern are per pixel.
const char* const kLitVertex = R"(layout(location = 0) in vec3 aPosition;  // world space
layout(location = 1) in vec4 aColour;    // lit
layout(location = 2) in vec4 aFlags;     // x: 1 unlit, 2 paving
uniform mat4 uViewProj;
out vec4 vColour;
out vec3 vWorld;
flat out float vPaving;
void main() {
    vColour = aColour;
    vWorld = aPosition;
    vPaving = aFlags.x == 2.0 ? 1.0 : 0.0;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLitFragment = R"(in vec4 vColour;
in vec3 vWorld;
flat in float vPaving;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;     // start, end in metres from the camera
out vec4 fragColour;
void main() {
    vec3 colour = vColour.rgb;
    if (vPaving > 0.5) {
        // Large blocks with thin joints, so that motion over the ground reads even where nothing stands.
        vec2 ground = vWorld.xz * 0.25;
        vec2 cell = fract(ground);
        vec2 joint = step(0.03, cell) * step(cell, vec2(0.97));
        float checker = mod(floor(ground.x) + floor(ground.y), 2.0);
        colour *= (0.93 + 0.05 * checker) * mix(0.85, 1.0, joint.x * joint.y);
    }
    float fog = clamp((distance(uCameraPosition, vWorld) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColour = vec4(mix(colour, uFogColour, fog), vColour.a);
}
)";

// Flattens each shape onto the ground along the sun's rays: a cheap shadow that needs no extra pass
// over a depth texture.
const char* const kShadowVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform float uGroundY;
void main() {
    vec3 world = aPosition;
    float height = max(world.y - uGroundY, 0.0);
    world.xz -= uToLight.xz * (height / max(uToLight.y, 0.2));
    world.y = uGroundY;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kShadowFragment = R"(uniform vec4 uShadowColour;
out vec4 fragColour;
void main() { fragColour = uShadowColour; }
)";

// A soft dark disc on the ground under a figure: four vertices where flattened body parts would cost
// a hundred. The batch stores each corner's place in the disc in the colour's red and green.
const char* const kBlobVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aDisc;
uniform mat4 uViewProj;
out vec2 vLocal;
void main() {
    vLocal = aDisc.xy * 2.0 - 1.0;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kBlobFragment = R"(in vec2 vLocal;
uniform vec4 uShadowColour;
out vec4 fragColour;
void main() {
    float d2 = dot(vLocal, vLocal);
    if (d2 > 1.0) discard;
    fragColour = vec4(uShadowColour.rgb, uShadowColour.a * (1.0 - d2));
}
)";

const char* const kColourVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aDot;
uniform mat4 uViewProj;
out vec4 vColour;
out vec2 vDot;
void main() {
    vColour = aColour;
    vDot = aDot;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Dots fade out towards their rim (smoke, sparks, glows); bands have vDot at zero and stay solid.
const char* const kColourFragment = R"(in vec4 vColour;
in vec2 vDot;
out vec4 fragColour;
void main() {
    float edge = clamp((1.0 - dot(vDot, vDot)) * 2.5, 0.0, 1.0);
    if (edge <= 0.0) discard;
    fragColour = vec4(vColour.rgb, vColour.a * edge);
}
)";

}  // namespace desktop::gl

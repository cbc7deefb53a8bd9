// The GLSL of the renderer's programs: lit batched shapes, their ground shadows (flattened shapes and
// soft blobs), and unlit coloured triangles for particles, trails and lines.
#pragma once

namespace desktop::gl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kColourVertex;
extern const char* const kColourFragment;

}  // namespace desktop::gl

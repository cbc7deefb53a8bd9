// Copying an object and its subtree during play.
#pragma once

namespace engine {

class SceneObject;

// Copies `original` with its subtree as the last child of `parent` (a root when null): names, tags,
// layers, activation, local transforms, and every component with all its registered fields, read and
// written through the type registry. References that point into the copied subtree point at the
// copies; others keep their target. The copy wakes at once (awake, onEnable now, start next frame).
// Throws SceneError for a component of an unregistered type or a reference that cannot be told apart
// from another; nothing of a failed copy stays in play.
SceneObject& clone(SceneObject& original, SceneObject* parent);

}  // namespace engine

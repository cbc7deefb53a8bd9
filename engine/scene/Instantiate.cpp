/*
 * Spawns a prefab by writing the call as a scene-file entry, the overrides plus a "prefab" key,
 * and giving it to a SceneBuilder. The arguments and the library are checked first, so a refused
 * call creates nothing.
 */
#include "engine/scene/Instantiate.hpp"

#include "engine/core/Engine.hpp"
#include "engine/scene/PrefabLibrary.hpp"
#include "engine/scene/SceneBuilder.hpp"

namespace engine {

SceneObject& instantiate(Scene& scene, const std::string& prefab, SceneObject* parent,
                         const nlohmann::json& overrides) {
    const std::string source = "instantiate(\"" + prefab + "\")";
    if (parent && (&parent->scene() != &scene || parent->destroyed()))
        throw SceneError(source + ": the parent " + parent->path() + " is not a live object of scene " + scene.name());
    // A "prefab" key in the overrides would be silently replaced below, so it is an error.
    if (!overrides.is_object() || overrides.contains("prefab"))
        throw SceneError(source + ": overrides must be a JSON object without \"prefab\"");
    PrefabLibrary* prefabs = scene.engine().find<PrefabLibrary>();
    if (!prefabs) throw SceneError(source + ": no prefab library is installed (installSceneFiles)");

    nlohmann::json desc = overrides;
    desc["prefab"] = prefab;
    SceneBuilder builder(scene, prefabs, scene.building() ? SceneBuilder::Mode::Loading : SceneBuilder::Mode::Playing);
    try {
        SceneObject& object = builder.add(desc, parent, builder.fileOrigin(source));
        // Comes after add has taken in the whole description; a failure in either step discards
        // what was built and passes the exception on.
        builder.finish();
        return object;
    } catch (...) {
        builder.discard();
        throw;
    }
}

}  // namespace engine

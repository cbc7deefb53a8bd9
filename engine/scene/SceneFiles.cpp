/*
 * Connects scene loading by build index to the files on disk: the callback reads the index table
 * afresh on each load, so edits to it count from the next load, and asks the library for its
 * content folder.
 */
#include "engine/scene/SceneFiles.hpp"

#include "engine/core/Engine.hpp"
#include "engine/scene/PrefabLibrary.hpp"
#include "engine/scene/SceneIndex.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace engine {

PrefabLibrary& installSceneFiles(Engine& engine, const Content& content) {
    PrefabLibrary* library = engine.find<PrefabLibrary>();
    if (!library) library = &engine.own(std::make_unique<PrefabLibrary>(engine, content));
    engine.scenes().setBuilder([library](Engine& e, int buildIndex) {
        std::filesystem::path file = SceneIndex::load(library->content()).fileFor(buildIndex);
        return SceneLoader(e).loadFile(file, buildIndex);
    });
    return *library;
}

}  // namespace engine

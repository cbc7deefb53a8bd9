#include "engine/scene/SceneLoader.hpp"

#include <algorithm>
#include <array>

#include "engine/core/Engine.hpp"
#include "engine/scene/JsonDocument.hpp"
#include "engine/scene/PrefabLibrary.hpp"
#include "engine/scene/SceneBuilder.hpp"

namespace engine {

std::unique_ptr<Scene> SceneLoader::loadFile(const std::filesystem::path& file, int buildIndex) {
    return loadDocument(readJsonFile(file), file.string(), buildIndex);
}

std::unique_ptr<Scene> SceneLoader::loadText(std::string_view text, const std::string& source, int buildIndex) {
    return loadDocument(parseJson(text, source), source, buildIndex);
}

std::unique_ptr<Scene> SceneLoader::loadDocument(const nlohmann::json& doc, const std::string& source, int buildIndex) {
    if (!doc.is_object()) throw SceneError(source + ": a scene file holds one JSON object with \"objects\"");
    static constexpr std::array<std::string_view, 3> kKeys = {"name", "settings", "objects"};
    for (const auto& item : doc.items())
        if (std::find(kKeys.begin(), kKeys.end(), item.key()) == kKeys.end())
            throw SceneError(source + ": unknown key '" + item.key() + "'; a scene has name, settings, objects");
    std::string name = std::filesystem::path(source).stem().string();
    if (auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string()) throw SceneError(source + ": \"name\" must be a string");
        name = it->get<std::string>();
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array())
        throw SceneError(source + ": \"objects\" must be a list of objects");

    auto scene = std::make_unique<Scene>(engine_, name, buildIndex);
    scene->beginBuilding();
    if (auto it = doc.find("settings"); it != doc.end()) {
        if (!it->is_object()) throw SceneError(source + ": \"settings\" must be a JSON object");
        scene->setSettings(*it);
    }
    try {
        SceneBuilder builder(*scene, engine_.find<PrefabLibrary>(), SceneBuilder::Mode::Loading);
        const Origin& origin = builder.fileOrigin(source);
        for (const nlohmann::json& desc : *objects) builder.add(desc, nullptr, origin);
        builder.finish();
    } catch (...) {
        // Nothing woke, so this runs no callback; the modules still hear that the scene goes.
        scene->destroyAll();
        engine_.sceneUnloading(*scene);
        throw;
    }
    return scene;
}

}  // namespace engine

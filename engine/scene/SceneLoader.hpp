// Builds a scene from a scene file or JSON text through the type registry (the format: FORMAT.md).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class Scene;

class SceneLoader {
public:
    // Prefab instances use the engine's PrefabLibrary service (installSceneFiles provides one).
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // Each returns a scene still building: no component has woken; the caller wakes it (the scene
    // manager does when the scene becomes active). Throws SceneError naming the file, the object path
    // and the component and field; a scene that fails is torn down silently and never escapes.
    std::unique_ptr<Scene> loadFile(const std::filesystem::path& file, int buildIndex = -1);
    // `source` names the text in messages, like a file name.
    std::unique_ptr<Scene> loadText(std::string_view text, const std::string& source, int buildIndex = -1);
    // `folder` is where `{"include": "file.json"}` entries are read from; empty: includes are refused.
    std::unique_ptr<Scene> loadDocument(const nlohmann::json& doc, const std::string& source, int buildIndex = -1,
                                        const std::filesystem::path& folder = {});

private:
    Engine& engine_;
};

}  // namespace engine

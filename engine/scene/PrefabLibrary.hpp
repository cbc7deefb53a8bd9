// The game's prefabs (criminal, car, pedestrian, panel...), read from content/prefabs/<name>.json on
// first use and kept for the run, so that spawning one mid-game costs no file read.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"

namespace engine {

class Engine;

class PrefabLibrary {
public:
    struct Prefab {
        std::string name;
        std::string file;     // shown in messages
        nlohmann::json root;  // the one root object, in the scene file's object format
    };

    // The folder comes from the engine's Content service when it is provided, else from `fallback`.
    PrefabLibrary(const Engine& engine, Content fallback);

    // Throws SceneError for a name that is not a plain relative path, a missing file, malformed JSON or
    // a file that is not one object. The returned prefab stays valid until clear() or define() of it.
    const Prefab& get(const std::string& name);
    // Makes `name` a prefab written as text (tests, tools), in place of any file of that name.
    // Throws SceneError when the text is not one JSON object.
    void define(const std::string& name, std::string_view text);
    // Forgets everything read, so the next use reads the files again.
    void clear() { loaded_.clear(); }

    Content content() const;

private:
    const Engine& engine_;
    Content fallback_;
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> loaded_;
};

}  // namespace engine

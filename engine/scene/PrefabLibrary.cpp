/*
 * Turns prefab names into parsed JSON and keeps the results in loaded_, so a second get() of a
 * name returns the stored entry without touching the disk. A first get() checks the name, builds a
 * path below the current content folder, parses the file and stores it through makePrefab(), which
 * define() also uses for text given directly. Nothing is stored until the parse and the test for
 * an object have succeeded.
 */
#include "engine/scene/PrefabLibrary.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/scene/JsonDocument.hpp"

namespace engine {

namespace {

// Names stay inside the prefab folder: no absolute paths, no "..", no extension.
void checkName(const std::string& name) {
    bool bad = name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string::npos ||
               name.find("//") != std::string::npos || name.ends_with(".json");
    // Walks the steps between slashes. "cars/../x" gives "cars" and then "..", which ends the
    // loop; after the last step, slash + 1 lies past the size and ends it too.
    for (std::size_t at = 0; !bad && at <= name.size();) {
        std::size_t slash = std::min(name.find('/', at), name.size());
        std::string_view step(name.data() + at, slash - at);
        bad = step == "." || step == "..";
        at = slash + 1;
    }
    if (bad) throw SceneError("'" + clipped(name) + "' is not a prefab name (a path below the prefab folder, without .json)");
}

std::unique_ptr<PrefabLibrary::Prefab> makePrefab(const std::string& name, std::string file, nlohmann::json root) {
    if (!root.is_object())
        throw SceneError(file + ": a prefab file holds one object, not " + std::string(root.type_name()));
    return std::make_unique<PrefabLibrary::Prefab>(PrefabLibrary::Prefab{name, std::move(file), std::move(root)});
}

}  // namespace

PrefabLibrary::PrefabLibrary(const Engine& engine, Content fallback)
    : engine_(engine), fallback_(std::move(fallback)) {}

// Asked again for each file load, so a Content service provided after construction is picked up.
// Prefabs already loaded stay as they were.
Content PrefabLibrary::content() const {
    const Content* provided = engine_.find<Content>();
    return provided ? *provided : fallback_;
}

const PrefabLibrary::Prefab& PrefabLibrary::get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return *it->second;
    checkName(name);
    std::filesystem::path file = content().prefabs() / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw SceneError("prefab '" + clipped(name) + "' does not exist (no file " + clipped(file.string(), 200) + ")");
    auto prefab = makePrefab(name, file.string(), readJsonFile(file));
    return *loaded_.emplace(name, std::move(prefab)).first->second;
}

void PrefabLibrary::define(const std::string& name, std::string_view text) {
    checkName(name);
    std::string source = "prefab '" + clipped(name) + "'";
    loaded_[name] = makePrefab(name, source, parseJson(text, source));
}

}  // namespace engine

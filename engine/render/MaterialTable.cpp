/*
 * Reads materials from JSON and finds them by name, first in a scene's own table and then in the
 * game's. parseEntry checks each entry for both sources, but a bad one makes load throw, while
 * sceneTable logs it and carries on. Scene tables are built at the first lookup and kept by scene
 * address until forgetScene.
 */
#include "engine/render/MaterialTable.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {

namespace {

// Colours are written as in scene files, so one parser serves both; it needs no references.
class NoReferences : public RefResolver {
public:
    SceneObject* resolveObject(const std::string&) override { return nullptr; }
};

}  // namespace

Material MaterialTable::parseEntry(const std::string& name, const nlohmann::json& entry, const std::string& source) {
    std::string where = source + ": material '" + name + "': ";
    if (!entry.is_object()) throw MaterialError(where + "expected {\"color\": ..., \"transparent\": ...}");
    // Checked before the colour is looked up, so an entry with only a misspelt "colour" is
    // reported by that key and not as missing 'color'.
    for (const auto& [key, value] : entry.items())
        if (key != "color" && key != "transparent") throw MaterialError(where + "unknown key '" + key + "'");
    auto color = entry.find("color");
    if (color == entry.end()) throw MaterialError(where + "missing 'color'");
    Material m;
    m.name = name;
    // Rethrown as MaterialError, so that sceneTable's catch covers a malformed colour too and the
    // message says which material it was.
    try {
        NoReferences none;
        m.color = detail::FieldTraits<Color>::from(*color, none);
    } catch (const FieldError& e) {
        throw MaterialError(where + "'color': " + e.what());
    }
    // Written as a negated range test so that NaN, which fails every comparison, is rejected as
    // well.
    for (float channel : {m.color.r, m.color.g, m.color.b, m.color.a})
        if (!(channel >= 0.0f && channel <= 1.0f)) throw MaterialError(where + "'color' channels must be within 0..1");
    if (auto t = entry.find("transparent"); t != entry.end()) {
        if (!t->is_boolean()) throw MaterialError(where + "'transparent' must be true or false");
        m.transparent = t->get<bool>();
    }
    return m;
}

MaterialTable MaterialTable::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MaterialError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = parseJsonText(text.str(), file.string());
    } catch (const JsonTextError& e) {
        throw MaterialError(e.what());
    }
    if (!doc.is_object()) throw MaterialError(file.string() + ": expected an object of materials by name");
    MaterialTable table;
    for (const auto& [name, entry] : doc.items()) table.add(parseEntry(name, entry, file.string()));
    return table;
}

void MaterialTable::add(Material material) {
    // The key needs its own copy, because the material holding the name is moved in the same call.
    std::string name = material.name;
    materials_.insert_or_assign(std::move(name), std::move(material));
}

const MaterialTable::Table& MaterialTable::sceneTable(const Scene& scene) {
    // The empty table goes in before the settings are read, so a scene without materials or with a
    // bad block is not parsed and logged again at each lookup. Later changes to the settings go
    // unseen until forgetScene.
    auto [it, fresh] = scenes_.try_emplace(&scene);
    if (!fresh) return it->second;
    const nlohmann::json& settings = scene.settings();
    auto block = settings.find("materials");
    if (block == settings.end()) return it->second;
    std::string source = "scene '" + scene.name() + "' settings";
    if (!block->is_object()) {
        log::error(source + ": 'materials' must be an object of materials by name");
        return it->second;
    }
    for (const auto& [name, entry] : block->items()) {
        try {
            it->second.insert_or_assign(name, parseEntry(name, entry, source));
        } catch (const MaterialError& e) {
            log::error(e.what());
        }
    }
    return it->second;
}

// The pointer leads into a map node, which stays put as other materials are added. One from a
// scene's table dangles after forgetScene.
const Material* MaterialTable::find(std::string_view name, const Scene* scene) {
    if (scene) {
        const Table& local = sceneTable(*scene);
        if (auto it = local.find(name); it != local.end()) return &it->second;
    }
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

// Scenes are told apart by address, so an entry left behind could be taken for that of a new scene
// created at the same address.
void MaterialTable::forgetScene(const Scene& scene) { scenes_.erase(&scene); }

}  // namespace engine

// The game's materials by name, from content/config/materials.json, plus the materials a scene brings
// in its settings ("materials"), which take precedence inside that scene. Renderers refer to materials
// by name; this is where a name becomes a colour.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/render/Material.hpp"

namespace engine {

class Scene;

// A material table that cannot be used; the message names the file (or scene) and the material.
class MaterialError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MaterialTable {
public:
    static constexpr const char* kFileName = "materials.json";

    // Reads a table file: {"name": {"color": [r, g, b, a] or "#rrggbbaa", "transparent": bool}, ...}.
    // Throws MaterialError naming the file and the entry at fault.
    static MaterialTable load(const std::filesystem::path& file);
    // One entry of such a table; `source` names the file or scene in messages.
    static Material parseEntry(const std::string& name, const nlohmann::json& entry, const std::string& source);

    // Adds or replaces a material of the game's table.
    void add(Material material);
    // The scene's own material of that name, else the game's; null when neither has it. A scene's
    // materials are read from its settings on first use; bad entries are logged naming the scene and
    // left out.
    const Material* find(std::string_view name, const Scene* scene = nullptr);
    // Drops what was read from the scene's settings (it is unloading).
    void forgetScene(const Scene& scene);
    std::size_t size() const { return materials_.size(); }

private:
    using Table = std::map<std::string, Material, std::less<>>;
    const Table& sceneTable(const Scene& scene);

    Table materials_;
    std::unordered_map<const Scene*, Table> scenes_;
};

}  // namespace engine

#include "game/state/LevelLoader.hpp"

#include <cassert>
#include <unordered_map>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"

namespace game {

std::int32_t* LevelLoader::field(std::string_view key) {
    // Counters load and save "money" every frame: look keys up by hash, not by a chain of compares.
    static const std::unordered_map<std::string_view, std::int32_t LevelLoader::*> fields = {
#define PRECINCT_ENTRY(name, value) {#name, &LevelLoader::name},
        PRECINCT_SAVED_KEYS(PRECINCT_ENTRY)
#undef PRECINCT_ENTRY
    };
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &(this->*(it->second));
}

engine::Prefs* LevelLoader::store() const {
    if (store_) return store_;
    return owner_ && !owner_->destroyed() ? owner_->engine().find<engine::Prefs>() : nullptr;
}

void LevelLoader::load(std::string_view key) {
    std::int32_t* value = field(key);
    assert(value && "not a saved key");
    engine::Prefs* prefs = store();
    if (!value || !prefs) return;
    if (prefs->has(key)) *value = prefs->get(key);
}

void LevelLoader::save(std::string_view key) {
    std::int32_t* value = field(key);
    assert(value && "not a saved key");
    engine::Prefs* prefs = store();
    if (!value) return;
    if (!prefs) {
        engine::log::error("LevelLoader: no preference store; \"" + std::string(key) + "\" was not saved");
        return;
    }
    prefs->set(key, *value);
}

}  // namespace game

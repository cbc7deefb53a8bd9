/*
 * Maps each key to its text, default and record field, and moves values between the fields and the
 * preference store. Loading, saving and adding all reach the store through store() at each call.
 * Without a store, load silently leaves the field alone, while save logs an error and drops the
 * write.
 */
#include "game/state/LevelLoader.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"

namespace game {

namespace {

struct KeyInfo {
    Key key;
    std::string_view name;
    std::int32_t defaultValue;
    std::int32_t LevelLoader::*field;
};

constexpr std::array kKeys{
#define PRECINCT_INFO(name, value) KeyInfo{Key::name, #name, value, &LevelLoader::name},
    PRECINCT_SAVED_KEYS(PRECINCT_INFO)
#undef PRECINCT_INFO
};

constexpr std::array kKeyList{
#define PRECINCT_LIST(name, value) Key::name,
    PRECINCT_SAVED_KEYS(PRECINCT_LIST)
#undef PRECINCT_LIST
};

// Indexing by enum value works because Key and kKeys expand the same list in the same order.
const KeyInfo& info(Key key) { return kKeys[static_cast<std::size_t>(key)]; }

}  // namespace

std::span<const Key> allKeys() { return kKeyList; }
std::string_view keyName(Key key) { return info(key).name; }
std::int32_t keyDefault(Key key) { return info(key).defaultValue; }

std::optional<Key> keyNamed(std::string_view name) {
    for (const KeyInfo& k : kKeys)
        if (k.name == name) return k.key;
    return std::nullopt;
}

std::int32_t& LevelLoader::field(Key key) { return this->*info(key).field; }

engine::Prefs* LevelLoader::store() const {
    // A store given at construction wins over the owner's engine.
    if (store_) return store_;
    return owner_ && !owner_->destroyed() ? owner_->engine().find<engine::Prefs>() : nullptr;
}

void LevelLoader::load(Key key) {
    engine::Prefs* prefs = store();
    if (!prefs) return;
    const std::string_view name = keyName(key);
    if (prefs->has(name)) field(key) = prefs->get(name);
}

void LevelLoader::save(Key key) {
    engine::Prefs* prefs = store();
    if (!prefs) {
        engine::log::error("LevelLoader: no preference store; \"" + std::string(keyName(key)) + "\" was not saved");
        return;
    }
    prefs->set(keyName(key), field(key));
}

// If the key is not stored yet, the sum starts from the field's current value, so a fresh record
// with money at 100 and n of -30 saves 70. A sum past 2147483647 stays at that value.
std::int32_t LevelLoader::add(Key key, std::int32_t n) {
    load(key);
    // A damaged or edited save may hold anything; the sum must still fit the store's 32 bits.
    const std::int64_t sum = std::int64_t{field(key)} + n;
    field(key) = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                     std::numeric_limits<std::int32_t>::max()));
    save(key);
    return field(key);
}

}  // namespace game

// The save record: one 32-bit field per persisted key, a private cache that each component owns.
// Load reads a key into its field only when the store holds it; Save writes the field unconditionally.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {
class Component;
class Prefs;
}  // namespace engine

namespace game {

// Every persisted key: field name (also the key), default. `desertad` is deliberately absent: it is
// never persisted (see below). A new key is one entry here: the record's field, Key::<name>, its
// default and its place in the fresh-install test all follow from it.
#define PRECINCT_SAVED_KEYS(X)                                                                       \
    X(gdrp, 0) X(stage, 0) X(mc, 0) X(starprog, 8) X(curStarprog, 0) X(starLevel, 1)                   \
    X(extend, 0) X(extend1, 0) X(slumextend, 0) X(jetskiextend, 0) X(shipextend, 0) X(planextend, 0)   \
    X(cityupgrade, 0) X(cityupbutton, 0) X(helibutton, 0) X(carshopbutton, 0)                          \
    X(helidanger, 0) X(heavycars, 0) X(arrowtut, 0)                                                    \
    X(car, 0) X(car2, 0) X(car3, 0) X(car4, 0) X(carad, 0)                                             \
    X(rank, 0) X(gunpick, 0) X(money, 100)                                                             \
    X(baseunlock, 0) X(baseunlock1, 0) X(baseunlock2, 0) X(taser, 0)                                   \
    X(gun1, 1) X(gun2, 0) X(gun3, 0) X(gun4, 0) X(gun5, 0) X(gun6, 0) X(gun7, 0) X(gun8, 0)            \
    X(gun9, 0) X(gun10, 0) X(gun11, 0) X(diedplace, 0) X(shotgunad, 0) X(M16ad, 0)                     \
    X(riflead, 0) X(shotgun1ad, 0)                                                                     \
    X(policehelp1, 0) X(policehelp2, 0) X(policehelp3, 0) X(policehelp4, 0) X(policehelp5, 0)          \
    X(policehelp6, 0) X(policehelp7, 0) X(policehelp8, 0) X(policehelp9, 0)                            \
    X(gunman1, 0) X(gunman2, 0) X(gunman3, 0) X(gunman4, 0) X(gunman5, 0) X(gunman6, 0)                \
    X(wave, 0) X(speedup, 0) X(hpup, 0) X(dog, 0)

// The record's own single-key operations: LoadX / SaveX name pairs and the field they move.
#define PRECINCT_RECORD_OPS(X)                                                                       \
    X(LoadGDrp, SaveGDrp, gdrp) X(LoadStage, SaveStage, stage) X(LoadMC, SaveMC, mc)                   \
    X(LoadMoney, SaveMoney, money) X(LoadSpeed, SaveSpeed, speedup) X(LoadHP, SaveHP, hpup)            \
    X(LoadDog, SaveDog, dog) X(LoadstarP, Savestarp, starprog) X(LoadCurstarP, SaveCurstarP, curStarprog) \
    X(LoadstarLevel, Savestarlevel, starLevel) X(Loadtaser, Savetaser, taser)                          \
    X(Loadpolicehelp1, Savepolicehelp1, policehelp1) X(Loadpolicehelp2, Savepolicehelp2, policehelp2)  \
    X(Loadpolicehelp3, Savepolicehelp3, policehelp3) X(Loadpolicehelp4, Savepolicehelp4, policehelp4)  \
    X(Loadpolicehelp5, Savepolicehelp5, policehelp5) X(Loadpolicehelp6, Savepolicehelp6, policehelp6)  \
    X(Loadpolicehelp7, Savepolicehelp7, policehelp7) X(Loadpolicehelp8, Savepolicehelp8, policehelp8)  \
    X(Loadpolicehelp9, Savepolicehelp9, policehelp9)                                                   \
    X(Loadgunman1, Savegunman1, gunman1) X(Loadgunman2, Savegunman2, gunman2)                          \
    X(Loadgunman3, Savegunman3, gunman3) X(Loadgunman4, Savegunman4, gunman4)                          \
    X(Loadgunman5, Savegunman5, gunman5) X(Loadgunman6, Savegunman6, gunman6)                          \
    X(LoadWave, SaveWave, wave) X(LoadGun7, SaveGun7, gun7) X(LoadGun8, SaveGun8, gun8)                \
    X(LoadGun9, SaveGun9, gun9) X(LoadGun10, SaveGun10, gun10) X(LoadGun11, SaveGun11, gun11)          \
    X(Loadslumextend, Saveslumextend, slumextend)

// The persisted keys by name: Key::money is the key "money". A change of the key list changes these.
enum class Key : std::uint8_t {
#define PRECINCT_KEY(name, value) name,
    PRECINCT_SAVED_KEYS(PRECINCT_KEY)
#undef PRECINCT_KEY
};

// Every key, in the record's order.
std::span<const Key> allKeys();
// The key's text in the store (exactly as spelt there: "starLevel", "M16ad") and its default.
std::string_view keyName(Key key);
std::int32_t keyDefault(Key key);
// The key with that text, for tools and scripts; none for a name that is not persisted.
std::optional<Key> keyNamed(std::string_view name);

class LevelLoader {
public:
    // The store is reached through the owning component's engine, so a record can be made in a
    // component's constructor, before the component is attached to anything.
    explicit LevelLoader(const engine::Component* owner) : owner_(owner) {}
    // A record on a given store, for tools and tests.
    explicit LevelLoader(engine::Prefs& store) : store_(&store) {}

#define PRECINCT_FIELD(name, value) std::int32_t name = value;
    PRECINCT_SAVED_KEYS(PRECINCT_FIELD)
#undef PRECINCT_FIELD
    // Exists for completeness of the record and is never read, written or persisted.
    std::int32_t desertad = 0;

    // Load: the field takes the stored value when the store holds the key, else it stays as it is.
    // Save: the field's value is written, unconditionally.
    void load(Key key);
    void save(Key key);
    // The change every saved value goes through: loads the key, adds n (a price is a negative n) and
    // saves it, in one call, so that no component overwrites another's newer value. Returns the sum,
    // kept within the 32 bits the store holds.
    std::int32_t add(Key key, std::int32_t n);
    std::int32_t& field(Key key);

#define PRECINCT_OPS(loadName, saveName, name) \
    void loadName() { load(Key::name); }       \
    void saveName() { save(Key::name); }
    PRECINCT_RECORD_OPS(PRECINCT_OPS)
#undef PRECINCT_OPS

private:
    engine::Prefs* store() const;
    const engine::Component* owner_ = nullptr;
    engine::Prefs* store_ = nullptr;
};

}  // namespace game

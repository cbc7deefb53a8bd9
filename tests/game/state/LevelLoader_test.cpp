/*
 * Tests the record that moves integer values between a prefs store and its own fields. A load
 * copies a stored value into its field and leaves the field alone when the key is absent; a save
 * writes the field whether or not it was loaded. `add` joins load, sum and save, which lets
 * several records share one store. The tests use a new store in memory and check the field as well
 * as the store.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {
namespace {

// The key catalogue as the game's design gives it: every persisted key, spelt as in the store, with the
// value a component sees while the store does not hold it.
const std::map<std::string, int> kCatalogue = {
    {"gdrp", 0}, {"stage", 0}, {"mc", 0}, {"starprog", 8}, {"curStarprog", 0}, {"starLevel", 1},
    {"extend", 0}, {"extend1", 0}, {"slumextend", 0}, {"jetskiextend", 0}, {"shipextend", 0},
    {"planextend", 0}, {"cityupgrade", 0}, {"cityupbutton", 0}, {"helibutton", 0}, {"carshopbutton", 0},
    {"helidanger", 0}, {"heavycars", 0}, {"arrowtut", 0}, {"car", 0}, {"car2", 0}, {"car3", 0}, {"car4", 0},
    {"carad", 0}, {"rank", 0}, {"gunpick", 0}, {"money", 100}, {"baseunlock", 0}, {"baseunlock1", 0},
    {"baseunlock2", 0}, {"taser", 0}, {"gun1", 1}, {"gun2", 0}, {"gun3", 0}, {"gun4", 0}, {"gun5", 0},
    {"gun6", 0}, {"gun7", 0}, {"gun8", 0}, {"gun9", 0}, {"gun10", 0}, {"gun11", 0}, {"diedplace", 0},
    {"shotgunad", 0}, {"M16ad", 0}, {"riflead", 0}, {"shotgun1ad", 0}, {"policehelp1", 0},
    {"policehelp2", 0}, {"policehelp3", 0}, {"policehelp4", 0}, {"policehelp5", 0}, {"policehelp6", 0},
    {"policehelp7", 0}, {"policehelp8", 0}, {"policehelp9", 0}, {"gunman1", 0}, {"gunman2", 0},
    {"gunman3", 0}, {"gunman4", 0}, {"gunman5", 0}, {"gunman6", 0}, {"wave", 0}, {"speedup", 0},
    {"hpup", 0}, {"dog", 0},
};

TEST(LevelLoader, FreshInstallSeesTheCatalogueDefaultForEveryKeyAndPersistsNothingElse) {
    auto store = engine::Prefs::inMemory();
    LevelLoader record(*store);
    std::map<std::string, int> seen;
    for (Key key : allKeys()) {
        record.load(key);
        seen[std::string(keyName(key))] = record.field(key);
        EXPECT_EQ(record.field(key), keyDefault(key)) << keyName(key);
    }
    // Comparing whole maps catches a missing, extra or misspelt key as well as a changed default,
    // which the check inside the loop cannot do alone.
    EXPECT_EQ(seen, kCatalogue);
    EXPECT_EQ(keyNamed("desertad"), std::nullopt) << "a field of the record, never persisted";
    EXPECT_EQ(keyNamed("starlevel"), std::nullopt) << "keys are exact: \"starLevel\"";
    EXPECT_TRUE(store->all().empty()) << "a load never writes";
}

TEST(LevelLoader, AbsentKeyLeavesTheFieldAsItIsAndSaveWritesIt) {
    auto store = engine::Prefs::inMemory();
    LevelLoader record(*store);
    // 40 differs from the default of 100, so a load that fell back to the default would show.
    record.money = 40;
    record.LoadMoney();
    EXPECT_EQ(record.money, 40);
    record.SaveMoney();
    EXPECT_EQ(store->get("money"), 40);
    LevelLoader fresh(*store);
    fresh.SaveStage();
    EXPECT_EQ(store->get("stage"), 0) << "saving a never-loaded key writes the default";
}

TEST(LevelLoader, AddLoadsAddsAndSavesSoTwoRecordsBothTakeEffect) {
    auto store = engine::Prefs::inMemory();
    store->set("money", 100);
    LevelLoader prison(*store), pickup(*store);
    // The load inside add replaces 5000 with the stored 100, so adding 60 gives 160; without it
    // the result would be 5060.
    prison.money = 5000;  // stale: add starts from the store
    EXPECT_EQ(prison.add(Key::money, 60), 160);
    EXPECT_EQ(pickup.add(Key::money, 15), 175);
    EXPECT_EQ(prison.add(Key::money, -75), 100) << "a price is a negative amount";
    EXPECT_EQ(store->get("money"), 100);

    store->set("money", 2147483600);  // an edited save near the top of the 32 bits
    // The true sum is 2147484100, above the largest 32-bit value. The result has to stop at
    // 2147483647 and not wrap to a negative amount.
    EXPECT_EQ(pickup.add(Key::money, 500), 2147483647);
}

TEST(LevelLoader, RecordOperationsMoveTheirOwnKeyOnly) {
    auto store = engine::Prefs::inMemory();
    store->set("M16ad", 1);
    LevelLoader record(*store);
    record.LoadstarLevel();
    record.load(Key::M16ad);
    EXPECT_EQ(record.M16ad, 1);
    record.Savepolicehelp9();
    record.SaveGun11();
    // The three keys are the "M16ad" set at the top and the two saved ones; loading "starLevel"
    // added nothing.
    EXPECT_EQ(store->all().size(), 3u);
    EXPECT_TRUE(store->has("policehelp9"));
    EXPECT_TRUE(store->has("gun11"));
}

}  // namespace
}  // namespace game

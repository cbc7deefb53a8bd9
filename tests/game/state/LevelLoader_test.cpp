#include <gtest/gtest.h>

#include "engine/prefs/Prefs.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {
namespace {

TEST(LevelLoader, FreshInstallSeesTheDefaults) {
    auto store = engine::Prefs::inMemory();
    LevelLoader record(*store);
    for (const char* key : {"money", "rank", "starLevel", "starprog", "gun1", "gun2", "stage", "M16ad"}) record.load(key);
    EXPECT_EQ(record.money, 100);
    EXPECT_EQ(record.rank, 0);
    EXPECT_EQ(record.starLevel, 1);
    EXPECT_EQ(record.starprog, 8);
    EXPECT_EQ(record.gun1, 1);
    EXPECT_EQ(record.gun2, 0);
    EXPECT_TRUE(store->all().empty()) << "a load never writes";
}

TEST(LevelLoader, AbsentKeyLeavesTheFieldAsItIsAndSaveWritesIt) {
    auto store = engine::Prefs::inMemory();
    LevelLoader record(*store);
    record.money = 40;
    record.LoadMoney();
    EXPECT_EQ(record.money, 40);
    record.SaveMoney();
    EXPECT_EQ(store->get("money"), 40);
    LevelLoader fresh(*store);
    fresh.SaveStage();
    EXPECT_EQ(store->get("stage"), 0) << "saving a never-loaded key writes the default";
}

TEST(LevelLoader, TwoRecordsThatLoadBeforeChangingBothTakeEffect) {
    auto store = engine::Prefs::inMemory();
    LevelLoader prison(*store), pickup(*store);
    prison.LoadMoney();
    prison.money += 60;
    prison.SaveMoney();
    pickup.LoadMoney();
    pickup.money += 15;
    pickup.SaveMoney();
    EXPECT_EQ(store->get("money"), 175);
}

TEST(LevelLoader, KeysAreExactAndDesertadIsNeverPersisted) {
    auto store = engine::Prefs::inMemory();
    store->set("starlevel", 9);
    store->set("M16ad", 1);
    LevelLoader record(*store);
    record.LoadstarLevel();
    record.load("M16ad");
    EXPECT_EQ(record.starLevel, 1) << "\"starlevel\" is not \"starLevel\"";
    EXPECT_EQ(record.M16ad, 1);
    EXPECT_EQ(record.field("desertad"), nullptr);
    record.Savepolicehelp9();
    record.SaveGun11();
    EXPECT_TRUE(store->has("policehelp9"));
    EXPECT_TRUE(store->has("gun11"));
}

}  // namespace
}  // namespace game

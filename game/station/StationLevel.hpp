// A police station's level: the one implementation behind baseupgrade, baseupgrade1 and baseupgrade2.
// The player raises it with money on the station's level-up button (or its hiring panel); every level
// adds something to the station (a hiring slot, the large prison, the SWAT unit, the car shop) and is
// reported as an analytics level. The three stations differ only in their StationLevelDesign.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class ParticleEffect;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class policemain;
class prison;

// One thing a level row or a level-up does; a station's table lists them in the order they happen.
struct StationStep {
    enum Kind : std::uint8_t {
        Officer,         // policehelper[index] on
        Gunman,          // rifleofficer[index] on
        LevelCheck,      // the labels and objects of the new level's row
        WeaponShop,      // ammo on
        Prompt,          // the tutorial's "tut77" prompt
        ShowAmmo,        // the officer's guide arrow to the weapon shop
        ReportStage,     // the officer's reporter finishes stage 4
        Money,           // money on
        FirstPanelOff,   // the station zone's first panel (blockbase1.fpanel) off
        SmallPrisonOff,  // prison1 off
        LargePrisonOn,   // prison2 on
        LargeCells,      // the prison's maxlimit becomes 24
        Fireworks,       // every effect in up2 played
        Swat,            // swat on
        CarShop,         // carshop on
    };
    Kind kind;
    int index = 0;
};

// What makes one station's level component its own.
struct StationLevelDesign {
    // The labels and objects of one level value; without texts the labels keep the scene's own.
    struct Row {
        const char* leveldesc = nullptr;
        const char* levelnumdes = nullptr;
        const char* levelmoney = nullptr;
        std::vector<StationStep> on;
    };
    // The level-up from value k to k + 1 and the analytics level it reports.
    struct LevelUp {
        std::vector<StationStep> steps;
        std::string name;        // "Level_1.1"
        bool startOnly = false;  // only "level_start" is reported
    };
    // A start-up step, applied when the level value is at least `from`.
    struct AtStart {
        int from;
        StationStep step;
    };

    Key key;                     // the saved level value
    int maxLevel;                // highest level value
    std::size_t officers;        // entries policehelper needs
    std::size_t gunmen;          // entries rifleofficer needs
    bool levelReadFirst;         // a press reads the level before the money
    bool firstLevelSavedFirst;   // the first level-up saves the level before it takes the price
    bool namesInterstitial;      // the press names its interstitial "baseUpgrade"
    std::vector<Row> rows;       // by level value, 0..maxLevel
    std::vector<LevelUp> levelUps;  // by the value they start from, 0..maxLevel-1
    std::vector<AtStart> atStart;
};

// Stations 2 and 3 have the same rows and steps; they differ in key, price labels, analytics names
// (Level_<station>.n), read order and whether the press names its interstitial.
StationLevelDesign outpostLevelDesign(Key key, int station, const char* const (&prices)[3], bool levelReadFirst,
                                      bool namesInterstitial);

class StationLevel : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> ammo;  // the weapon shop, switched on by station 1's first level-up
    std::vector<int> lvlcost;               // price of the level-up from each value, the maximum's included
    std::vector<engine::Ref<engine::SceneObject>> policehelper;  // the officer posts the rows switch on
    std::vector<engine::Ref<engine::SceneObject>> rifleofficer;  // the gunman posts
    engine::Ref<engine::Text> leveldesc;    // what the next level brings; "需要更多钱" while money is short
    engine::Ref<engine::Text> levelnumdes;  // the next level's caption, "Lv3 升级"
    engine::Ref<engine::Text> levelmoney;   // the next level's price
    engine::Ref<engine::SceneObject> prison1, prison2;  // the small and the large prison building
    // Station 1 only (baseupgrade describes them).
    std::vector<engine::Ref<engine::ParticleEffect>> up2;  // played at the second level-up
    engine::Ref<engine::SceneObject> money;    // on from level value 1
    engine::Ref<engine::SceneObject> swat;     // the SWAT unit, on from level value 2
    engine::Ref<engine::SceneObject> carshop;  // the car shop, switched on by the second level-up

    game::LevelLoader levelLoader{this};

    // The level-up button: with money for the price, pays, raises the level by one and applies what
    // the new level brings, reports it and shows the next level's texts; without, "需要更多钱" for 2 s.
    // Every press ends with an interstitial request; at the highest level it buys nothing.
    void levelup();
    // The same raise without the price, for a rewarded video; nothing at the highest level (a second
    // reward for one video must not raise the station past its last level).
    void levelupforfree();
    // The level value as saved, within 0..highest (a damaged save reads as the nearer end).
    int level();
    // The price of the level-up from `value`; a price the scene does not give is never affordable.
    int price(int value) const;
    const StationLevelDesign& design() const { return design_; }

    void Loadbase() { levelLoader.load(design_.key); }
    void Savebase() { levelLoader.save(design_.key); }
    void LoadMoney() { levelLoader.LoadMoney(); }
    void SaveMoney() { levelLoader.SaveMoney(); }
    // Empties leveldesc (the delayed call "offtext" after "需要更多钱").
    void offtext();

    void start() override;

protected:
    explicit StationLevel(const StationLevelDesign& design) : design_(design) {}

    template <class T>
    static void describeLevel(engine::TypeBuilder<T>& t) {
        t.field("ammo", &StationLevel::ammo)
            .field("lvlcost", &StationLevel::lvlcost)
            .field("policehelper", &StationLevel::policehelper)
            .field("rifleofficer", &StationLevel::rifleofficer)
            .field("leveldesc", &StationLevel::leveldesc)
            .field("levelnumdes", &StationLevel::levelnumdes)
            .field("levelmoney", &StationLevel::levelmoney)
            .field("prison1", &StationLevel::prison1)
            .field("prison2", &StationLevel::prison2)
            .op("levelup", &StationLevel::levelup)
            .op("offtext", &StationLevel::offtext)
            .check([](const T& s) { return s.sceneProblem(); });
    }

private:
    // Shows the labels and switches on the objects of the current level's row (only that row's).
    void levelcheck();
    // What the level-up from `from` brings, then its report.
    void raised(int from);
    // The end of every press: the highest level's texts, then the interstitial request.
    void finishpress();
    void apply(const StationStep& step);
    void report(const StationLevelDesign::LevelUp& up);
    void settexts(const char* desc, const char* num, const char* money);
    int savedMoney();
    void savelevel(int value);
    game::prison* stationprison() const;
    game::policemain* player() const;
    std::string sceneProblem() const;

    const StationLevelDesign& design_;
    bool warnedNoReporter_ = false;
};

}  // namespace game

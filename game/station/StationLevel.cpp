/*
 * Raises a station through its levels, driven by a design table rather than by code per station.
 * The saved level selects a row of label texts and steps, and levelcheck applies that row. A
 * successful press on levelup reads the balance and the level, pays, saves the new level, then
 * applies the steps for leaving the old one, reports them and asks for an interstitial. Saving has
 * to come before the steps, because a LevelCheck step reads the level back to choose its row.
 */
#include "game/station/StationLevel.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Text.hpp"
#include "game/arrests/prison.hpp"
#include "game/common/Prompts.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/ServiceLookup.hpp"
#include "game/services/reportevent.hpp"
#include "game/station/blockbase1.hpp"

namespace game {

namespace {

constexpr int kLargePrisonCells = 24;
constexpr float kShortMoneySeconds = 2.0f;
const char* const kShortMoney = "需要更多钱";
const char* const kTopDesc = "建造新的警察局";
const char* const kTopCaption = "满级";
const char* const kWeaponShopPrompt = "tut77";

// A null text leaves the label as it was, while an empty string clears it.
void setlabel(engine::Text* label, const char* text) {
    if (label && text) label->setText(text);
}

}  // namespace

// Builds the table of a three-level outpost. Rows are indexed by the current level, 0 to 3, and
// levelUps by the level being left, 0 to 2, so levelling up from 1 uses levelUps[1] and lands on
// rows[2]. The prices are only label texts; the amounts charged come from lvlcost. The prison
// steps are repeated in atStart because a row applies just its own steps, which at level 3 is
// officer 1 alone.
StationLevelDesign outpostLevelDesign(Key key, int station, const char* const (&prices)[3], bool levelReadFirst,
                                      bool namesInterstitial) {
    using S = StationStep;
    const std::string name = "Level_" + std::to_string(station) + ".";
    return StationLevelDesign{
        .key = key,
        .maxLevel = 3,
        .officers = 2,
        .gunmen = 1,
        .levelReadFirst = levelReadFirst,
        .firstLevelSavedFirst = false,
        .namesInterstitial = namesInterstitial,
        .rows = {{"雇佣 1 警察", "Lv2 升级", prices[0], {}},
                 {"雇佣 1 名枪手", "Lv3 升级", prices[1], {{S::Officer, 0}}},
                 {"再雇佣 1 名警察", "Lv4 升级", prices[2], {{S::Gunman, 0}}},
                 {kTopDesc, kTopCaption, "", {{S::Officer, 1}}}},
        .levelUps = {{{{S::Officer, 0}, {S::LevelCheck}}, name + "1"},
                     {{{S::SmallPrisonOff}, {S::LargePrisonOn}, {S::Gunman, 0}, {S::LargeCells}, {S::LevelCheck}}, name + "2"},
                     {{{S::Officer, 1}, {S::LevelCheck}}, name + "3"}},
        .atStart = {{2, {S::SmallPrisonOff}}, {2, {S::LargePrisonOn}}, {2, {S::LargeCells}}},
    };
}

// Calls Loadbase each time and bounds the value, so that the result can index the design's rows:
// with maxLevel 3, a stored 9 gives 3 and a stored -2 gives 0. The field itself is not corrected
// here.
int StationLevel::level() {
    Loadbase();
    return std::clamp(levelLoader.field(design_.key), 0, design_.maxLevel);
}

// The level as read (and bounded) by the same press: a damaged save is mended by the next level-up.
void StationLevel::savelevel(int value) {
    levelLoader.field(design_.key) = value;
    Savebase();
}

int StationLevel::savedMoney() {
    LoadMoney();
    return levelLoader.money;
}

// A level with no entry in lvlcost costs the largest int, so a short list blocks the purchase
// instead of giving it away.
int StationLevel::price(int value) const {
    if (value < 0 || static_cast<std::size_t>(value) >= lvlcost.size()) return std::numeric_limits<int>::max();
    return lvlcost[static_cast<std::size_t>(value)];
}

void StationLevel::start() {
    levelcheck();
    // Only the current row is applied above; what the start-up restores besides is the table's.
    const int value = level();
    for (const StationLevelDesign::AtStart& s : design_.atStart)
        if (value >= s.from) apply(s.step);
}

void StationLevel::levelcheck() {
    const StationLevelDesign::Row& row = design_.rows[static_cast<std::size_t>(level())];
    settexts(row.leveldesc, row.levelnumdes, row.levelmoney);
    // A LevelCheck step in a row would call this method again without end, so rows must not
    // contain one; it belongs in levelUps.
    for (const StationStep& step : row.on) apply(step);
}

void StationLevel::settexts(const char* desc, const char* num, const char* money) {
    setlabel(leveldesc, desc);
    setlabel(levelnumdes, num);
    setlabel(levelmoney, money);
}

void StationLevel::levelup() {
    int money = 0;
    int value = 0;
    if (design_.levelReadFirst) {
        value = level();
        money = savedMoney();
    } else {
        money = savedMoney();
        value = level();
    }
    if (value < design_.maxLevel) {
        const int cost = price(value);
        // A balance equal to the price is enough. At level 1 with 450 and a price of 300, 150 is
        // left, level 2 is saved and raised gets the old level, 1.
        if (money >= cost) {
            if (value == 0 && design_.firstLevelSavedFirst) {
                savelevel(value + 1);
                levelLoader.add(Key::money, -cost);
            } else {
                levelLoader.add(Key::money, -cost);
                savelevel(value + 1);
            }
            raised(value);
        } else {
            setlabel(leveldesc, kShortMoney);
            invoke("offtext", kShortMoneySeconds);
        }
    }
    // Reached by refused presses and by presses at the top level too, so they also ask for an
    // interstitial.
    finishpress();
}

// Skips the price and the balance. At the top level it returns before finishpress, so unlike
// levelup it then asks for no interstitial.
void StationLevel::levelupforfree() {
    const int value = level();
    if (value >= design_.maxLevel) return;
    savelevel(value + 1);
    raised(value);
    finishpress();
}

// Expects the next level to be saved already; from is the level just left and must be below
// maxLevel to pick an entry.
void StationLevel::raised(int from) {
    const StationLevelDesign::LevelUp& up = design_.levelUps[static_cast<std::size_t>(from)];
    for (const StationStep& step : up.steps) apply(step);
    report(up);
}

void StationLevel::finishpress() {
    if (level() >= design_.maxLevel) settexts(kTopDesc, kTopCaption, "");
    if (InterstitialManager* ads = InterstitialManager::Instance) {
        // A station that names no placement asks under whichever placement was written last.
        if (design_.namesInterstitial) ads->interstitial["placement"] = std::string("baseUpgrade");
        ads->ShowInterstitialAd();
    }
}

void StationLevel::report(const StationLevelDesign::LevelUp& up) {
    reportevent* reporter = reportevent::Instance;
    if (!reporter) {
        if (!warnedNoReporter_)
            engine::log::warning(std::string(typeName()) + " on " + object().path() +
                                 ": no progress reporter (reportevent) is there; station levels go unreported");
        warnedNoReporter_ = true;
        return;
    }
    // The reporter's own dictionaries, sent whole: whatever else they hold goes along.
    reporter->levelstart.set("level_name", up.name);
    if (!up.startOnly) reporter->levelfinish.set("level_name", up.name);
    reportAnalytics(*this, "level_start", reporter->levelstart);
    if (!up.startOnly) reportAnalytics(*this, "level_finish", reporter->levelfinish);
}

// Delayed call from levelup that blanks the notice; the row's description returns with the next
// levelcheck.
void StationLevel::offtext() { setlabel(leveldesc, ""); }

void StationLevel::apply(const StationStep& step) {
    auto entry = [&step](const std::vector<engine::Ref<engine::SceneObject>>& list) -> engine::SceneObject* {
        return step.index >= 0 && static_cast<std::size_t>(step.index) < list.size()
                   ? list[static_cast<std::size_t>(step.index)].get()
                   : nullptr;
    };
    switch (step.kind) {
        case StationStep::Officer: show(entry(policehelper), true); break;
        case StationStep::Gunman: show(entry(rifleofficer), true); break;
        case StationStep::LevelCheck: levelcheck(); break;
        case StationStep::WeaponShop: show(ammo, true); break;
        case StationStep::Prompt: playPrompt(engine(), kWeaponShopPrompt); break;
        case StationStep::ShowAmmo:
            if (policemain* officer = player()) officer->showammo();
            break;
        // Reports the fourth stage whichever level-up holds the step, and reportfinish4 also adds
        // 1 to the saved stage counter.
        case StationStep::ReportStage:
            if (policemain* officer = player())
                if (auto* reporter = officer->getComponent<reportevent>()) reporter->reportfinish4();
            break;
        case StationStep::Money: show(money, true); break;
        case StationStep::FirstPanelOff:
            if (auto* zone = object().getComponentInChildren<blockbase1>(true)) show(zone->fpanel, false);
            break;
        case StationStep::SmallPrisonOff: show(prison1, false); break;
        case StationStep::LargePrisonOn: show(prison2, true); break;
        case StationStep::LargeCells:
            if (game::prison* cells = stationprison()) cells->maxlimit = kLargePrisonCells;
            break;
        case StationStep::Fireworks:
            for (engine::ParticleEffect* effect : up2)
                if (effect) effect->play();
            break;
        case StationStep::Swat: show(swat, true); break;
        case StationStep::CarShop: show(carshop, true); break;
    }
}

// The prison is looked for below this object's parent, so it has to be in the same branch of the
// scene; without a parent the result is null.
game::prison* StationLevel::stationprison() const {
    engine::SceneObject* station = object().parent();
    return station ? station->getComponentInChildren<game::prison>() : nullptr;
}

// Finds the officer through the main camera: its cameramovement follows a target, and that target
// carries policemain. A missing link at any point gives null, which the callers check.
game::policemain* StationLevel::player() const {
    engine::Camera* camera = engine::Camera::main(engine());
    auto* follow = camera ? camera->getComponent<cameramovement>() : nullptr;
    return follow && follow->target ? follow->target->getComponent<policemain>() : nullptr;
}

// Returns the first problem in the scene setup as text, or an empty string when the checks pass.
std::string StationLevel::sceneProblem() const {
    auto entries = [](const char* field, std::size_t has, std::size_t needs, const char* what) {
        return field + std::string(" has ") + std::to_string(has) + " entries; it needs " + std::to_string(needs) +
               ", " + what;
    };
    // One more than maxLevel since level 0 counts as well: a maxLevel of 3 needs 4 prices.
    const auto levels = static_cast<std::size_t>(design_.maxLevel) + 1;
    if (lvlcost.size() < levels) return entries("lvlcost", lvlcost.size(), levels, "one price per level value");
    if (policehelper.size() < design_.officers)
        return entries("policehelper", policehelper.size(), design_.officers, "one per officer post its levels open");
    if (rifleofficer.size() < design_.gunmen)
        return entries("rifleofficer", rifleofficer.size(), design_.gunmen, "one per gunman post its levels open");
    engine::SceneObject* station = object().parent();
    const game::prison* cells = station ? station->getComponentInChildren<game::prison>(true) : nullptr;
    if (!cells) return "no prison among the children of " + (station ? station->path() : std::string("its parent"));
    // LargeCells raises the prison's limit to this number, so there must be a point for each cell.
    if (cells->points.size() < static_cast<std::size_t>(kLargePrisonCells))
        return "the prison " + cells->object().path() + " has " + std::to_string(cells->points.size()) +
               " cell points; the large prison of its second level needs " + std::to_string(kLargePrisonCells);
    return {};
}

}  // namespace game

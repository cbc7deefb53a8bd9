// One police station in the officer's small city, built as the city builds its stations: the station
// root holds the prison (with its small and large building), the level component with its floor zone
// below it, the posts and objects the levels switch on, a world board with the level labels, and the
// screen panels with the hiring panel on an always active holder; the hired characters wait hidden.
// `station` (1..3) picks which station the scene gets.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimatorLibrary.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/common/Prompts.hpp"
#include "game/services/reportevent.hpp"
#include "game/station/StationTypes.hpp"
#include "game/station/baseup.hpp"
#include "game/station/baseup1.hpp"
#include "game/station/baseup2.hpp"
#include "game/station/baseupgrade.hpp"
#include "game/station/baseupgrade1.hpp"
#include "game/station/baseupgrade2.hpp"
#include "game/station/blockbase1.hpp"
#include "game/station/blockbase2.hpp"
#include "game/station/blockbase3.hpp"
#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {

// Stands in for the tutorial on the main camera until it exists.
struct TutorialStandIn : engine::Component, PromptAnimator {
    // A count and not a flag, so that a test can tell one wake-up from two.
    int woken = 0;
    void activeanimator() override { ++woken; }
};

// Tests set `station` and the prefs first and then call play(), which builds the scene and fills
// the pointers at the end of the class. Later play() calls build a new station from the prefs as
// they are then, so pointers taken from the earlier scene must not be kept.
class StationFixture : public ArrestsFixture {
protected:
    StationFixture() {
        // The large prison needs all 24 cell points; the limit starts at the 12 of the small one.
        cells = 24;
        maxlimit = 12;
        // The controller has one looping state and no transitions, so a trigger that is set has
        // nothing to use it up and isTriggerSet can still see it.
        engine.get<engine::AnimatorLibrary>().add("prompts", R"({"parameters": [{"name": "tut77", "type": "trigger"},
            {"name": "tut8", "type": "trigger"}], "default": "idle", "states": [{"name": "idle", "length": 1, "loop": true}]})");
        // The build runs later, when the scene is made, and reads `station` and `zoneAt` then.
        // That is why a test can still change them after this constructor.
        extra = [this](engine::Scene& s) { buildStation(s); };
    }

    // Designer values of the station to build.
    int station = 1;
    engine::Vec3 zoneAt{-10.0f, 0.0f, 0.0f};
    // One price per level value, with 0 for the top level, where nothing is left to buy. Station 1
    // has the values 0 to 4, the other two have 0 to 3.
    std::vector<int> lvlcost() const {
        if (station == 1) return {500, 1100, 1300, 1500, 0};
        if (station == 2) return {600, 1300, 1700, 0};
        return {1500, 2000, 2500, 0};
    }
    // Slot k's prices: 100·(k+1) for the first hire, then 50 more each level.
    static std::vector<int> slotcost(std::size_t k) {
        std::vector<int> out;
        // Six prices, for levels 0 to 5: slot 0 costs 100, 150 and so on up to 350, slot 2 costs
        // 300 up to 550.
        for (int level = 0; level <= 5; ++level) out.push_back(100 * static_cast<int>(k + 1) + 50 * level);
        return out;
    }

    // The order matters: parents come before their children, the level component before the panel
    // that points to it, and the panel before the hires and tiles, whose number its design()
    // gives.
    void buildStation(engine::Scene& s) {
        // Puts the stage reporter on the officer, so the start of a scene and the first level-up
        // of station 1 can report stages.
        add<reportevent>(officer->object());
        camera->object().addComponent<TutorialStandIn>();
        prompts = &add<engine::Animator>(camera->object());
        prompts->controller = "prompts";
        // Starts switched off, so that a test can see a level-up switch it on.
        prompts->setEnabled(false);

        engine::SceneObject& root = s.createObject("Station");
        // The level component looks for its prison among the children of the station root, so the
        // prison has to be moved there.
        jail->object().setParent(&root);
        engine::SceneObject& small = s.createObject("SmallBlock", &root);
        engine::SceneObject& large = s.createObject("LargeBlock", &root);
        // Matches level 0: the small building stands and the large one waits hidden.
        large.setActive(false);

        engine::SceneObject& holder = s.createObject("Level", &root);
        // Just one of the three types is added; the code below works through the base pointer and
        // stays the same for all stations.
        if (station == 1) levels = &add<baseupgrade>(holder);
        if (station == 2) levels = &add<baseupgrade1>(holder);
        if (station == 3) levels = &add<baseupgrade2>(holder);
        levels->lvlcost = lvlcost();
        levels->prison1 = &small;
        levels->prison2 = &large;
        // Station 1 gets three posts and two gunman posts, the others two and one. These are the
        // numbers that the components demand when a scene file is loaded.
        for (std::size_t k = 0; k < (station == 1 ? 3u : 2u); ++k) levels->policehelper.push_back(&hidden(s, root, "Post" + std::to_string(k)));
        for (std::size_t k = 0; k < (station == 1 ? 2u : 1u); ++k) levels->rifleofficer.push_back(&hidden(s, root, "GunPost" + std::to_string(k)));
        levels->ammo = &hidden(s, root, "WeaponShop");
        // Cash, SWAT unit, car shop and fireworks are given to station 1 alone; for the others
        // these fields keep their initial values.
        if (station == 1) {
            levels->money = &hidden(s, root, "Cash");
            levels->swat = &hidden(s, root, "Swat");
            levels->carshop = &hidden(s, root, "CarShop");
            for (int k = 0; k < 2; ++k) levels->up2.push_back(&effect(s, &root, "Fireworks" + std::to_string(k)));
        }
        engine::SceneObject& board = s.createObject("Board", &root);
        add<engine::Canvas>(board).worldSpace = true;
        // The SCENE- texts mark labels that no code has written yet, so a test can tell an
        // untouched label from an updated one.
        levels->leveldesc = &text(s, board, "Desc", "SCENE-DESC");
        levels->levelnumdes = &text(s, board, "Num", "SCENE-NUM");
        levels->levelmoney = &text(s, board, "Money", "SCENE-MONEY");

        engine::SceneObject& screen = canvas(s, &root, "Panels");
        engine::SceneObject& first = uiObject(s, &screen, "First");
        first.setActive(false);
        engine::SceneObject& main = uiObject(s, &screen, "Main");
        main.setActive(false);

        engine::SceneObject& zoneObject = s.createObject("Zone", &holder);
        zoneObject.setPosition(zoneAt);
        auto& box = add<engine::BoxCollider>(zoneObject);
        // As a trigger the box notices who enters it without blocking the way.
        box.isTrigger = true;
        box.size = {3.0f, 3.0f, 3.0f};
        if (station == 1) zone = &add<blockbase1>(zoneObject);
        if (station == 2) zone = &add<blockbase2>(zoneObject);
        if (station == 3) zone = &add<blockbase3>(zoneObject);
        zone->mainpanel = &main;
        // The "First" panel is built for each station, but only the zone of station 1 gets a
        // pointer to it.
        if (station == 1) zone->fpanel = &first;

        if (station == 1) panel = &add<baseup>(screen);
        if (station == 2) panel = &add<baseup1>(screen);
        if (station == 3) panel = &add<baseup2>(screen);
        panel->level = levels;
        panel->mainpanel = &main;
        panel->baseuplevel = &text(s, main, "LevelCaption", "SCENE-LVL");
        panel->baseuptext = &text(s, main, "LevelPrice", "SCENE-PRICE");
        panel->ibasemoney = &icon(s, main, "LevelMoney", true);
        panel->ibasead = &icon(s, main, "LevelAd", false);
        engine::SceneObject& hires = s.createObject("Hires", &root);
        // The number of officers follows the design of the station, while the gunmen are two at
        // each station.
        for (std::size_t k = 0; k < panel->design().officers; ++k) panel->officers.push_back(&character(s, hires, "Officer" + std::to_string(k)));
        for (std::size_t k = 0; k < 2; ++k) panel->gunmen.push_back(&character(s, hires, "Gunman" + std::to_string(k)));
        for (std::size_t k = 0; k < panel->design().slots.size(); ++k) {
            const StationPanelDesign::Slot& d = panel->design().slots[k];
            // `d.slot` is a pointer to a member, so this picks the field of the panel that the
            // design row names. It must stay a reference: on a copy the assignments below would be
            // lost.
            HiringSlot& h = panel->*d.slot;
            engine::SceneObject& tile = uiObject(s, &main, std::string("Tile-") + d.name);
            add<engine::Image>(tile);
            // A tile starts locked, with its button off and its lock icon shown; `open` wants both
            // of them changed.
            add<engine::Button>(tile).interactable = false;
            h.cost = slotcost(k);
            // The icon must be a direct child of the tile, because `open` finds the button through
            // the parent of this icon.
            h.imoney = &icon(s, tile, "Money", true);
            h.iad = &icon(s, tile, "Ad", false);
            h.ilock = &icon(s, tile, "Lock", true);
            h.text = &text(s, tile, "Caption", "SCENE-CAPTION");
            h.money = &text(s, tile, "Price", "SCENE-SLOTPRICE");
        }
    }

    engine::SceneObject& hidden(engine::Scene& s, engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject& o = s.createObject(name, &parent);
        o.setActive(false);
        return o;
    }
    engine::Text& text(engine::Scene& s, engine::SceneObject& parent, const std::string& name, const std::string& initial) {
        engine::Text& t = label(s, parent, name);
        t.setText(initial);
        return t;
    }
    engine::Image& icon(engine::Scene& s, engine::SceneObject& parent, const std::string& name, bool shown) {
        engine::Image& i = add<engine::Image>(uiObject(s, &parent, name));
        i.object().setActive(shown);
        return i;
    }
    engine::SceneObject& character(engine::Scene& s, engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject& o = s.createObject(name, &parent);
        // speedOf reads this agent without a null check, so each hired character needs one.
        add<engine::NavMeshAgent>(o);
        o.setActive(false);
        return o;
    }

    // ---- What the tests read -------------------------------------------------------------------------
    const HiringSlot& slot(const char* name) const {
        for (const StationPanelDesign::Slot& d : panel->design().slots)
            if (std::string(d.name) == name) return panel->*d.slot;
        // An unknown name throws, so a misspelt slot fails the test at once and never passes as a
        // closed slot.
        throw std::runtime_error(std::string("no slot ") + name);
    }
    const StationPanelDesign::Slot& slotDesign(const char* name) const {
        for (const StationPanelDesign::Slot& d : panel->design().slots)
            if (std::string(d.name) == name) return d;
        throw std::runtime_error(std::string("no slot ") + name);
    }
    // Null counts as off. activeSelf looks at the object alone, so an icon inside a hidden panel
    // can still be on.
    static bool on(const engine::Image* i) { return i && i->object().activeSelf(); }
    static bool on(const engine::SceneObject* o) { return o && o->activeSelf(); }
    bool open(const char* name) const {
        const HiringSlot& h = slot(name);
        // Both signs are needed: the lock icon gone and the button on the tile enabled.
        return !on(h.ilock) && h.imoney->object().parent()->getComponent<engine::Button>()->interactable;
    }
    engine::SceneObject* characterOf(const char* name) const {
        const StationPanelDesign::Slot& d = slotDesign(name);
        // `character` is an index into one of two lists, and the gunman flag says which; index 0
        // can mean the first officer or the first gunman.
        return (d.gunman ? panel->gunmen : panel->officers)[d.character];
    }
    float speedOf(const char* name) const { return characterOf(name)->getComponent<engine::NavMeshAgent>()->speed; }
    std::vector<std::string> labels() const {
        return {levels->leveldesc->text(), levels->levelnumdes->text(), levels->levelmoney->text()};
    }
    std::vector<std::string> levelNames(const char* event) const {
        std::vector<std::string> out;
        // rfind with position 0 is a test for the prefix. It drops the "Stage_" names, which are
        // reported under the same events.
        for (const auto& r : reports(event))
            if (param(r.parameters, "level_name").rfind("Level_", 0) == 0) out.push_back(param(r.parameters, "level_name"));
        return out;
    }

    // Scene files as the city's are checked: the message a scene file's load fails with, or "(loaded)".
    std::string loadError(const std::string& scene) {
        try {
            // The file name is passed along so that the tests can look for "city.json" in the
            // message.
            engine::SceneLoader(engine).loadText(scene, "city.json");
        } catch (const engine::SceneError& e) {
            // The text is copied into the returned string, because the exception ends with this
            // handler.
            return e.what();
        }
        return "(loaded)";
    }
    // A prison object for such a file, its 24 cell points all on /Cells.
    static std::string prisonWithCells() {
        std::string points;
        // The same object serves for all 24 points, since the loading tests depend on the number
        // of entries. The first entry gets no comma before it.
        for (int k = 0; k < 24; ++k) points += std::string(k ? ", " : "") + "\"/Cells\"";
        return R"({"name": "Prison", "components": [{"type": "prison", "points": [)" + points + "]}]}";
    }

    // Interstitials: shown at once on request (announced already, one ready, no cooldown), so that each
    // request is seen with its placement.
    void interstitialsShowAtOnce() {
        // Finishes a show that is still open, so that an old one is not taken for the answer to
        // the next request.
        if (ads->pendingShow()) {
            ads->finishShow(Outcome::Watched);
            frames(1);
        }
        prefs->set("mc", 1);
        ads->makeReady(AdFormat::Interstitial, interstitialUnit());
        interstitials().skipCooldown();
    }
    // The placement of the interstitial shown since the last call, or "none"; readies the next one.
    std::string interstitialShown() {
        const auto& show = ads->pendingShow();
        // An open rewarded video also gives "none", and it stays open for watchVideo.
        if (!show || show->format != AdFormat::Interstitial) return "none";
        // The placement is copied first, because the call below finishes the show that `show`
        // refers to.
        std::string placement = show->placement;
        interstitialsShowAtOnce();
        return placement;
    }
    void readyVideo() { ads->makeReady(AdFormat::Rewarded, rewardedUnit()); }
    bool videoOffered() const { return ads->pendingShow() && ads->pendingShow()->format == AdFormat::Rewarded; }
    void watchVideo() {
        // Needs an open show and finishes it whatever its format, so check videoOffered first. The
        // frame afterwards gives the game time to handle the reward.
        ads->finishShow(Outcome::Watched);
        frames(1);
    }

    // These point into the scene and own nothing. They are null before the first build and are set
    // again by each later one.
    StationLevel* levels = nullptr;
    StationPanel* panel = nullptr;
    StationZone* zone = nullptr;
    engine::Animator* prompts = nullptr;
};

}  // namespace game::testing

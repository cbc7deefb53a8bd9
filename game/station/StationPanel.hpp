// A station's hiring panel: the one implementation behind baseup, baseup1 and baseup2. It shows the
// station's level with its level button and a row of hiring slots for officers and gunmen. A slot opens
// when the station reaches its level; the first press hires the character, who then shows up at the
// station and works on his own, and each further press raises him a level (to 5), each level making
// him walk faster. Short of money, the slot offers a rewarded video that grants the step instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class StationLevel;

// The six scene values of one hiring slot, named after the slot in the scene ("helper1cost",
// "helper1text", "helper1money", "ihelper1money", "ihelper1ad", "ihelper1lock").
struct HiringSlot {
    std::vector<int> cost;             // price of the step from each character level, 0..5 (5 is only shown)
    engine::Ref<engine::Text> text;    // caption: "HIRE OFFICER", "SPEED-LVL2", "FULL-UPG"...
    engine::Ref<engine::Text> money;   // price of the next step
    engine::Ref<engine::Image> imoney;  // pay-with-money icon; its parent carries the slot's button
    engine::Ref<engine::Image> iad;     // watch-a-video icon
    engine::Ref<engine::Image> ilock;   // shown until the slot opens
};

class StationPanel;

struct StationPanelDesign {
    struct Slot {
        const char* name;                // "helper1": the names of its scene values
        HiringSlot StationPanel::*slot;  // where they are kept
        Key key;                         // the character's saved level, 0 = not hired
        int opensAt;                     // the station level value that opens it
        bool gunman;                     // a gunman (else an officer)
        std::size_t character;           // his index in gunmen / officers
        bool moneyOnly;                  // his first hire is for money only (station 1's first officer)
    };
    const char* levelField;   // the scene's name for its level component: "baseupgrade", "baseupgrade1"...
    Key levelKey;             // the station whose level this panel shows
    const char* placement;    // the rewarded videos' placement
    bool levelByVideo;        // short of money, the level button offers a video (station 3)
    std::size_t officers;     // entries officers needs (gunmen: two at every station)
    std::vector<Slot> slots;  // in declaration order
};

class StationPanel : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<StationLevel> level;  // the station's level component ("baseupgrade", "baseupgrade1"...)
    engine::Ref<engine::SceneObject> mainpanel;
    std::vector<engine::Ref<engine::SceneObject>> officers;  // one per officer slot, each with an agent
    std::vector<engine::Ref<engine::SceneObject>> gunmen;    // one per gunman slot, each with an agent
    engine::Ref<engine::Text> baseuplevel;  // "LVL-2", or "满了" at the highest level
    engine::Ref<engine::Text> baseuptext;   // the next level's price
    engine::Ref<engine::Image> ibasemoney, ibasead;  // the level button's money and video icons
    HiringSlot helper1, helper2, helper3, helper4, gunman1, gunman2;

    game::LevelLoader levelLoader{this};

    // Refreshes the whole panel from the saved levels and money: the level row, and every open slot
    // (its button, lock, price, caption and icons), switching on each hired character at his speed.
    // Slots not open yet are left as the scene has them.
    void checkcanv();
    // Shows the panel, refreshed (the station's button that opens it).
    void openpanel();
    void closepanel();
    // The level button: with money for the price, the station's levelup; short of it, nothing, or at
    // station 3 a video that grants the level.
    void baselvlup();
    // The slot buttons: hire or raise the slot's character for its price; short of it, a video that
    // grants the step; at level 5, nothing.
    void hirehelper1();
    void hirehelper2();
    void hirehelper3();
    void hirehelper4();
    void hiregunman1();
    void hiregunman2();

    void start() override;

    const StationPanelDesign& design() const { return design_; }

protected:
    explicit StationPanel(const StationPanelDesign& design) : design_(design) {}

    // Registers the level reference under the design's name for it, the panel's values and operations,
    // and the six values and the operation of each slot of the design.
    template <class T>
    static void describePanel(engine::TypeBuilder<T>& t, const StationPanelDesign& design);

private:
    void hire(HiringSlot StationPanel::*slot);
    void reward(HiringSlot StationPanel::*slot);
    void baselevelreward();
    void refreshslot(const StationPanelDesign::Slot& s, int money);
    const StationPanelDesign::Slot* slotOf(HiringSlot StationPanel::*slot) const;
    engine::SceneObject* characterOf(const StationPanelDesign::Slot& s) const;
    int slotlevel(const StationPanelDesign::Slot& s);
    int stationlevel();
    int savedMoney();
    void offervideo(std::function<void()> onReward);
    std::string sceneProblem() const;

    const StationPanelDesign& design_;
    engine::LifetimeToken lifetime_;  // drops rewards that arrive after the panel is gone
};

template <class T>
void StationPanel::describePanel(engine::TypeBuilder<T>& t, const StationPanelDesign& design) {
    t.field(design.levelField, &StationPanel::level)
        .field("mainpanel", &StationPanel::mainpanel)
        .field("officers", &StationPanel::officers)
        .field("gunmen", &StationPanel::gunmen)
        .field("baseuplevel", &StationPanel::baseuplevel)
        .field("baseuptext", &StationPanel::baseuptext)
        .field("ibasemoney", &StationPanel::ibasemoney)
        .field("ibasead", &StationPanel::ibasead)
        .op("checkcanv", &StationPanel::checkcanv)
        .op("openpanel", &StationPanel::openpanel)
        .op("closepanel", &StationPanel::closepanel)
        .op("baselvlup", &StationPanel::baselvlup);
    using Op = void (StationPanel::*)();
    struct Named {
        HiringSlot StationPanel::*slot;
        const char* op;
        Op fn;
    };
    static const Named kOps[] = {
        {&StationPanel::helper1, "hirehelper1", &StationPanel::hirehelper1},
        {&StationPanel::helper2, "hirehelper2", &StationPanel::hirehelper2},
        {&StationPanel::helper3, "hirehelper3", &StationPanel::hirehelper3},
        {&StationPanel::helper4, "hirehelper4", &StationPanel::hirehelper4},
        {&StationPanel::gunman1, "hiregunman1", &StationPanel::hiregunman1},
        {&StationPanel::gunman2, "hiregunman2", &StationPanel::hiregunman2},
    };
    for (const StationPanelDesign::Slot& s : design.slots) {
        const std::string name = s.name;
        t.field(name + "cost", s.slot, &HiringSlot::cost)
            .field(name + "text", s.slot, &HiringSlot::text)
            .field(name + "money", s.slot, &HiringSlot::money)
            .field("i" + name + "money", s.slot, &HiringSlot::imoney)
            .field("i" + name + "ad", s.slot, &HiringSlot::iad)
            .field("i" + name + "lock", s.slot, &HiringSlot::ilock);
        for (const Named& n : kOps)
            if (n.slot == s.slot) t.op(n.op, n.fn);
    }
    t.check([](const T& p) { return p.sceneProblem(); });
}

}  // namespace game

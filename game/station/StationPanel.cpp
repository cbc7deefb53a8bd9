/*
 * Runs a station's hiring panel from saved values: the panel caches neither levels nor money, so
 * each refresh and each press loads them again through levelLoader. The slot buttons all go
 * through hire, which either takes the price and saves the raised level or hands over to
 * offervideo, whose callback ends in reward. The level button leaves the raise to the StationLevel
 * component. Each path that changes a level ends in checkcanv, which redraws the labels and icons
 * and also switches on hired characters and sets their speed.
 */
#include "game/station/StationPanel.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/common/Show.hpp"
#include "game/services/RewardVideoManager.hpp"
#include "game/station/StationLevel.hpp"

namespace game {

namespace {

constexpr int kTopCharacterLevel = 5;
// Six entries, for levels 0 to 5; sceneProblem rejects a shorter cost list because refreshslot
// still shows a price at level 5.
constexpr std::size_t kPrices = kTopCharacterLevel + 1;  // one per character level, the top one shown only
constexpr std::size_t kGunmen = 2;
constexpr float kOfficerSpeed = 2.8f;  // metres per second at level 0; each level adds kSpeedPerLevel
constexpr float kGunmanSpeed = 2.3f;
constexpr float kSpeedPerLevel = 0.2f;

void setlabel(engine::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

void showicon(engine::Image* icon, bool on) {
    if (icon) show(&icon->object(), on);
}

// A level outside the list gives the largest int, which priceText shows as an empty label, so a
// missing price never appears as a number.
int priceAt(const std::vector<int>& prices, int level) {
    return level >= 0 && static_cast<std::size_t>(level) < prices.size() ? prices[static_cast<std::size_t>(level)]
                                                                         : std::numeric_limits<int>::max();
}

std::string priceText(int price) { return price == std::numeric_limits<int>::max() ? "" : std::to_string(price); }

}  // namespace

void StationPanel::start() { checkcanv(); }

int StationPanel::savedMoney() {
    levelLoader.LoadMoney();
    return levelLoader.money;
}

int StationPanel::stationlevel() {
    levelLoader.load(design_.levelKey);
    // Without a level component the top is 0, so the clamp gives 0 whatever was saved.
    const int top = level ? level->design().maxLevel : 0;
    return std::clamp(levelLoader.field(design_.levelKey), 0, top);
}

int StationPanel::slotlevel(const StationPanelDesign::Slot& s) {
    levelLoader.load(s.key);
    return std::clamp(levelLoader.field(s.key), 0, kTopCharacterLevel);
}

engine::SceneObject* StationPanel::characterOf(const StationPanelDesign::Slot& s) const {
    const auto& list = s.gunman ? gunmen : officers;
    return s.character < list.size() ? list[s.character].get() : nullptr;
}

// Finds the station's own entry for a slot member; null when the station has no such slot, which
// makes hire and reward do nothing.
const StationPanelDesign::Slot* StationPanel::slotOf(HiringSlot StationPanel::*slot) const {
    for (const StationPanelDesign::Slot& s : design_.slots)
        if (s.slot == slot) return &s;
    return nullptr;
}

void StationPanel::checkcanv() {
    if (!level) return;
    const int value = stationlevel();
    const int money = savedMoney();
    const int price = level->price(value);
    // The shown number is one above the saved value: value 0 reads "LVL-1". At the highest level
    // this text is replaced further down, so that check has to come later.
    setlabel(baseuplevel, "LVL-" + std::to_string(value + 1));
    setlabel(baseuptext, priceText(price));
    if (money >= price) {
        showicon(ibasemoney, true);
        showicon(ibasead, false);
    } else if (design_.levelByVideo) {
        showicon(ibasemoney, false);
        showicon(ibasead, true);
    }  // else both icons stay as they are
    if (value >= level->design().maxLevel) setlabel(baseuplevel, "满了");
    // The station's level is compared with each slot's threshold; one money reading serves all
    // slots of the refresh.
    for (const StationPanelDesign::Slot& s : design_.slots)
        if (value >= s.opensAt) refreshslot(s, money);
}

// Redraws one open slot and brings its character in line with the saved level. The local level
// here is the character's and hides the member that points to the station's component.
void StationPanel::refreshslot(const StationPanelDesign::Slot& s, int money) {
    HiringSlot& h = this->*s.slot;
    // The button sits on the parent of the money icon, so a slot without that icon or parent skips
    // this step.
    if (engine::SceneObject* tile = h.imoney ? h.imoney->object().parent() : nullptr)
        if (auto* button = tile->getComponent<engine::Button>()) button->interactable = true;
    showicon(h.ilock, false);
    const int level = slotlevel(s);
    const int price = priceAt(h.cost, level);
    setlabel(h.money, priceText(price));
    if (level > 0) {
        if (engine::SceneObject* character = characterOf(s)) {
            show(character, true);
            // Speed is computed from the base, not added to the current speed, so repeated
            // refreshes don't accumulate. An officer at level 1 walks at 2.8 + 0.2 = 3.0, at level
            // 5 at 3.8; a gunman at level 5 reaches 3.3.
            if (auto* agent = character->getComponent<engine::NavMeshAgent>())
                agent->speed = (s.gunman ? kGunmanSpeed : kOfficerSpeed) + kSpeedPerLevel * static_cast<float>(level);
        }
        // The gunmen's caption names damage; their steps raise their walking speed all the same.
        setlabel(h.text, (s.gunman ? "DAMAGE-LVL" : "SPEED-LVL") + std::to_string(level + 1));
    } else {
        setlabel(h.text, s.gunman ? "HIRE GUNMAN" : "HIRE OFFICER");
    }
    if (money >= price) {
        showicon(h.imoney, true);
        showicon(h.iad, false);
    } else if (!(s.moneyOnly && level == 0)) {
        showicon(h.imoney, false);
        showicon(h.iad, true);
    }
    // Comes last so that it replaces the "LVL6" caption that level 5 would otherwise get.
    if (level == kTopCharacterLevel) setlabel(h.text, "FULL-UPG");
}

void StationPanel::openpanel() {
    show(mainpanel, true);
    checkcanv();
}

void StationPanel::closepanel() { show(mainpanel, false); }

void StationPanel::hirehelper1() { hire(&StationPanel::helper1); }
void StationPanel::hirehelper2() { hire(&StationPanel::helper2); }
void StationPanel::hirehelper3() { hire(&StationPanel::helper3); }
void StationPanel::hirehelper4() { hire(&StationPanel::helper4); }
void StationPanel::hiregunman1() { hire(&StationPanel::gunman1); }
void StationPanel::hiregunman2() { hire(&StationPanel::gunman2); }

// Shared by the slot buttons. Level and money are read before anything is changed, and having
// exactly the price is enough.
void StationPanel::hire(HiringSlot StationPanel::*slot) {
    const StationPanelDesign::Slot* s = slotOf(slot);
    if (!s) return;
    const int level = slotlevel(*s);
    const int money = savedMoney();
    if (level >= kTopCharacterLevel) return;
    const int price = priceAt((this->*slot).cost, level);
    if (money >= price) {
        levelLoader.add(Key::money, -price);
        // The level as read above, so that a damaged save is mended rather than charged for nothing.
        levelLoader.field(s->key) = level + 1;
        levelLoader.save(s->key);
        checkcanv();
        return;
    }
    if (s->moneyOnly && level == 0) return;
    // The callback keeps the slot's member pointer, not the level read here; reward reads the
    // level afresh when the video pays out.
    offervideo([this, slot] { reward(slot); });
}

void StationPanel::reward(HiringSlot StationPanel::*slot) {
    const StationPanelDesign::Slot* s = slotOf(slot);
    if (!s) return;
    const int level = slotlevel(*s);
    // A second reward for one video must not raise him past the top (there is no price beyond it).
    if (level >= kTopCharacterLevel) return;
    levelLoader.field(s->key) = level + 1;
    levelLoader.save(s->key);
    checkcanv();
}

void StationPanel::baselvlup() {
    if (!level) return;
    const int value = stationlevel();
    const int money = savedMoney();
    if (value >= level->design().maxLevel) return;
    if (money >= level->price(value)) {
        // The station component takes the price itself, so nothing is deducted here; the refresh
        // afterwards picks up the new level and money.
        level->levelup();
        checkcanv();
    } else if (design_.levelByVideo) {
        offervideo([this] { baselevelreward(); });
    }
}

void StationPanel::baselevelreward() {
    if (!level) return;
    level->levelupforfree();
    checkcanv();
}

// Without a video manager the press has no effect. The lifetime token goes along because the
// callback uses this panel.
void StationPanel::offervideo(std::function<void()> onReward) {
    RewardVideoManager* videos = RewardVideoManager::Instance;
    if (!videos) return;
    videos->reward1.set("placement", design_.placement);
    videos->ShowRewardAd(*this, lifetime_, std::move(onReward));
}

// Returns the first problem found as text, or an empty string when the scene values fit the
// design.
std::string StationPanel::sceneProblem() const {
    const std::string field = design_.levelField;
    if (!level) return field + " names no station level";
    // The panel reads the level under its own key but takes prices and the maximum from the
    // component, so both must use the same key.
    if (level->design().key != design_.levelKey)
        return field + " names " + level->object().path() + ", the level of another station";
    auto characters = [](const char* name, const std::vector<engine::Ref<engine::SceneObject>>& list,
                         std::size_t needs) -> std::string {
        if (list.size() < needs)
            return name + std::string(" has ") + std::to_string(list.size()) + " entries; it needs " +
                   std::to_string(needs) + ", one per slot";
        for (std::size_t k = 0; k < list.size(); ++k)
            if (list[k] && !list[k]->getComponent<engine::NavMeshAgent>())
                return name + std::string(" item ") + std::to_string(k) + " (" + list[k]->path() +
                       ") has no navigation agent to set his speed on";
        return {};
    };
    if (std::string broken = characters("officers", officers, design_.officers); !broken.empty()) return broken;
    if (std::string broken = characters("gunmen", gunmen, kGunmen); !broken.empty()) return broken;
    for (const StationPanelDesign::Slot& s : design_.slots) {
        const std::vector<int>& cost = (this->*s.slot).cost;
        if (cost.size() < kPrices)
            return s.name + std::string("cost has ") + std::to_string(cost.size()) + " entries; it needs " +
                   std::to_string(kPrices) + ", one per character level 0..5";
    }
    return {};
}

}  // namespace game

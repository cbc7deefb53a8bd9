/*
 * Sells the special weapons and the taser against saved state. A weapon is known by an index k
 * from 0 to 4, which picks its button, its price, its state key and, with kFirstPick added, its
 * selection. take() saves the purchase or selection, and check() then rebuilds the labels and held
 * flags from what was saved. The taser follows the same pattern with a single flag.
 */
#include "game/weapons/itemsurvive.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Text.hpp"
#include "game/common/Show.hpp"
#include "game/player/officer/WeaponTable.hpp"
#include "game/player/policemain.hpp"
#include "game/weapons/Arming.hpp"

namespace game {

namespace {

constexpr const char* kSelect = "选择";
constexpr const char* kInUse = "使用中";

// The order must match the buttons and the picks. k is not checked, so callers keep it below
// kItems.
Key stateKey(int k) {
    constexpr Key keys[itemsurvive::kItems] = {Key::gun7, Key::gun8, Key::gun9, Key::gun10, Key::gun11};
    return keys[k];
}

bool isOfficer(const engine::Collider& c) { return !c.isTrigger && c.object().compareTag("police"); }

}  // namespace

void itemsurvive::describe(engine::TypeBuilder<itemsurvive>& t) {
    t.field("prices", &itemsurvive::prices).field("buttons", &itemsurvive::buttons)
        .field("policemain", &itemsurvive::policemain)
        .op("check", &itemsurvive::check).op("snipe", &itemsurvive::snipe).op("grenade", &itemsurvive::grenade)
        .op("katana", &itemsurvive::katana).op("bluster", &itemsurvive::bluster).op("rocket", &itemsurvive::rocket)
        .op("close", &itemsurvive::close).op("Loadgun", &itemsurvive::Loadgun).op("Savegun", &itemsurvive::Savegun)
        .check([](const itemsurvive& s) -> std::string {
            // An empty result means the values pass. A full list matters because take() treats a
            // missing price as 0.
            if (s.prices.size() != kItems) return "prices has " + std::to_string(s.prices.size()) + " entries; it needs 5, one per weapon";
            for (int p : s.prices)
                if (p < 0) return "prices: " + std::to_string(p) + " is below 0";
            return {};
        });
}

void itemsurvive::check() {
    auto label = [this](int k) -> engine::Text* {
        engine::SceneObject* b = static_cast<std::size_t>(k) < buttons.size() ? buttons[static_cast<std::size_t>(k)].get() : nullptr;
        engine::SceneObject* tag = b ? b->child(1) : nullptr;
        return tag ? tag->getComponent<engine::Text>() : nullptr;
    };
    // Every label is reset before the selected one is marked, so at most one reads as in use.
    for (int k = 0; k < kItems; ++k)
        if (engine::Text* l = label(k)) l->setText(kSelect);
    Loadgun();
    for (int k = 0; k < kItems; ++k) {
        levelLoader.load(stateKey(k));
        // Only a bought weapon swaps its price tag for the label; the others keep what the scene
        // shows.
        if (levelLoader.field(stateKey(k)) != 1 || static_cast<std::size_t>(k) >= buttons.size()) continue;
        showChild(buttons[static_cast<std::size_t>(k)], 0, false);
        showChild(buttons[static_cast<std::size_t>(k)], 1, true);
    }
    const int pick = levelLoader.gunpick;
    // A selection below kShopPicks belongs to the gun panels, which set the flags themselves.
    // Without an officer, the in-use label is skipped too.
    if (pick < kShopPicks || !policemain) return;
    policemain->enemyexit();
    disarm(*policemain);
    // Pick 8 gives index 2, the katana. A pick past the last item leaves the officer with all
    // selectable flags cleared.
    const int k = pick - kFirstPick;
    if (k >= kItems) return;
    if (engine::Text* l = label(k)) l->setText(kInUse);
    for (const Weapon& w : weapons())
        if (w.gunpick == pick) policemain.get()->*w.held = true;
}

// The officer is passed as null, so select() only saves the pick; the arming is left to check().
// With a price of 300 and 500 in hand, the first tap leaves 200 and later taps cost nothing.
void itemsurvive::take(int k) {
    levelLoader.LoadMoney();
    levelLoader.load(stateKey(k));
    const int price = static_cast<std::size_t>(k) < prices.size() ? prices[static_cast<std::size_t>(k)] : 0;
    if (levelLoader.field(stateKey(k)) == 1) {
        select(levelLoader, nullptr, kFirstPick + k);
    } else {
        if (levelLoader.money < price) return;
        levelLoader.add(Key::money, -price);
        select(levelLoader, nullptr, kFirstPick + k);
        levelLoader.field(stateKey(k)) = 1;
        // Must be saved before check(), which loads the state again.
        levelLoader.save(stateKey(k));
    }
    check();
}

void itemsurvive::close() { showChild(&object(), 0, false); }

void itemon::onTriggerEnter(engine::Collider& other) {
    if (isOfficer(other)) show(item, true);
}

void itemon::onTriggerExit(engine::Collider& other) {
    if (isOfficer(other)) show(item, false);
}

void handweapon::describe(engine::TypeBuilder<handweapon>& t) {
    t.field("money", &handweapon::money).field("text", &handweapon::text)
        .op("check", &handweapon::check).op("taseron", &handweapon::taseron);
}

// Shows the owned label only for a saved value of 1; otherwise the scene's price tag stays.
void handweapon::check() {
    levelLoader.Loadtaser();
    if (levelLoader.taser != 1) return;
    show(money, false);
    show(text, true);
}

void handweapon::taseron() {
    levelLoader.Loadtaser();
    levelLoader.LoadMoney();
    // Stops a second purchase as well as one the player cannot afford.
    if (levelLoader.taser == 1 || levelLoader.money < kPrice) return;
    levelLoader.taser = 1;
    // Saved ahead of check(), which reloads the flag and would otherwise not see the purchase.
    levelLoader.Savetaser();
    levelLoader.add(Key::money, -kPrice);
    check();
}

}  // namespace game

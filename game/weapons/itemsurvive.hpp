// The special-items shop: a panel of five special weapons (sniper, grenade, katana, blaster, rocket),
// each bought once and then selected free (selections 6 to 10 under "gunpick"); a pad that shows the
// panel while the officer stands on it; and the taser, bought once, which replaces his baton for
// arrests.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class policemain;

class itemsurvive : public engine::Component {
public:
    static constexpr int kItems = 5;
    static constexpr int kFirstPick = 6;  // the sniper's selection; the others follow

    LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    std::vector<int> prices;  // one per weapon, in button order
    std::vector<engine::Ref<engine::SceneObject>> buttons;  // child 0 the price tag, child 1 the label
    engine::Ref<game::policemain> policemain;

    // Refreshes the labels and, for a special selection, the officer's held flags.
    void check();
    // Buy (once) or select, per button.
    void snipe() { take(0); }
    void grenade() { take(1); }
    void katana() { take(2); }
    void bluster() { take(3); }
    void rocket() { take(4); }
    // Hides the panel object's child 0.
    void close();
    void Loadgun() { levelLoader.load(Key::gunpick); }
    void Savegun() { levelLoader.save(Key::gunpick); }

    void start() override { check(); }

    static void describe(engine::TypeBuilder<itemsurvive>& t);

private:
    void take(int k);
};

// A pad that shows its panel while the officer stands on it.
class itemon : public engine::Component {
public:
    engine::Ref<engine::SceneObject> item;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<itemon>& t) { t.field("item", &itemon::item); }
};

// The taser offer: 1000 once; "taser" = 1 arms his arrests with it.
class handweapon : public engine::Component {
public:
    static constexpr int kPrice = 1000;

    LevelLoader levelLoader{this};
    engine::Ref<engine::SceneObject> money;  // the price tag
    engine::Ref<engine::SceneObject> text;   // the owned label

    void check();
    void taseron();

    void start() override { check(); }

    static void describe(engine::TypeBuilder<handweapon>& t);
};

}  // namespace game

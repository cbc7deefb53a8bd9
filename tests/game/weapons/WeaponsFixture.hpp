// The officer's small city with the weapon shop: its pad (a trigger) with the canvas below it holding
// the first panel, the second panel beside it, the officer's guns and katana; and the special-items
// pad with its panel of five buttons and the taser offer.
#pragma once

#include <array>
#include <string>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/player/officer/WeaponTable.hpp"
#include "game/weapons/ammo.hpp"
#include "game/weapons/ammoui.hpp"
#include "game/weapons/itemsurvive.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {

class WeaponsFixture : public PlayerFixture {
protected:
    static constexpr engine::Vec3 kShop{20.0f, 0.0f, 0.0f};
    static constexpr engine::Vec3 kItems{-20.0f, 0.0f, 0.0f};

    WeaponsFixture() {
        sceneContent[1] = [this](engine::Scene& s) {
            buildCity(s);
            buildShop(s);
        };
    }

    void buildShop(engine::Scene& s) {
        engine::SceneObject& o = officer->object();
        add<engine::Rigidbody>(o).useGravity = false;
        auto& body = add<engine::CapsuleCollider>(o);
        body.radius = 0.4f;
        body.height = 1.8f;
        body.center = {0.0f, 0.9f, 0.0f};
        officer->pistolgun = &hidden(s, &o, "Pistol");
        officer->assaultgun = &hidden(s, &o, "Assault");
        officer->shotgun = &hidden(s, &o, "Shotgun");
        officer->katana = &s.createObject("Katana", &o);

        engine::SceneObject& pad = s.createObject("Shop");
        pad.setPosition(kShop);
        trigger(pad);
        shop = &add<ammo>(pad);
        shop->policemain = officer;
        shop->zone = &effect(s, &pad, "Zone");
        engine::SceneObject& ui = canvas(s, &pad, "Canvas");
        ui.setActive(false);
        shop->canvas = &ui;
        first = &add<ammoui>(ui);
        rows(s, ui, *first);
        second = &add<ammoui1>(uiObject(s, &ui, "Second"));
        rows(s, second->object(), *second);
        second->object().setActive(false);

        engine::SceneObject& itemPad = s.createObject("ItemPad");
        itemPad.setPosition(kItems);
        trigger(itemPad);
        engine::SceneObject& itemUi = canvas(s, nullptr, "Items");
        itemUi.setActive(false);
        add<itemon>(itemPad).item = &itemUi;
        engine::SceneObject& panel = uiObject(s, &itemUi, "Panel");
        items = &add<itemsurvive>(panel);
        items->prices = {100, 200, 300, 400, 500};
        items->policemain = officer;
        for (int k = 0; k < itemsurvive::kItems; ++k) {
            engine::SceneObject& b = uiObject(s, &panel, "Button" + std::to_string(k));
            uiObject(s, &b, "Price");
            label(s, b, "Label").object().setActive(false);
            items->buttons.push_back(&b);
        }
        engine::SceneObject& offer = uiObject(s, &panel, "Taser");
        taser = &add<handweapon>(offer);
        taser->money = &uiObject(s, &offer, "Price");
        taser->text = &uiObject(s, &offer, "Owned");
        taser->text->setActive(false);
    }

    engine::SceneObject& hidden(engine::Scene& s, engine::SceneObject* parent, const std::string& name) {
        engine::SceneObject& g = s.createObject(name, parent);
        g.setActive(false);
        return g;
    }
    void trigger(engine::SceneObject& pad) {
        auto& volume = add<engine::BoxCollider>(pad);
        volume.isTrigger = true;
        volume.size = {2.0f, 2.0f, 2.0f};
        volume.center = {0.0f, 1.0f, 0.0f};
    }
    // Three rows of marks and tags, as a panel's scene gives them; the tags carry the unlock prices.
    void rows(engine::Scene& s, engine::SceneObject& parent, GunPanel& panel) {
        const bool isFirst = &panel == first;
        const std::array<const char*, 3> prices = isFirst ? std::array{"", "950", "1500"} : std::array{"600", "1500", "2000"};
        for (int i = 0; i < GunPanel::kRows; ++i) {
            engine::SceneObject& row = uiObject(s, &parent, "Row" + std::to_string(i));
            auto& mark = add<engine::Image>(uiObject(s, &row, "Check"));
            mark.setEnabled(false);
            panel.checks.push_back(&mark);
            engine::Text& price = label(s, row, "Price");
            price.setText(prices[static_cast<std::size_t>(i)]);
            price.object().setActive(false);
            panel.moneytext.push_back(&price);
            panel.equip.push_back(&hidden(s, &row, "Equip"));
            panel.gunlevel.push_back(&hidden(s, &row, "Level"));
            if (i > 0) {
                engine::Text& tag = label(s, row, "Video");
                tag.object().setActive(false);
                panel.rewardstext.push_back(&tag);
            }
        }
    }

    // Every saved key back to its default, for the next case of a table.
    void freshSave() {
        for (Key k : allKeys()) prefs->remove(keyName(k));
    }
    // The officer steps onto the shop's pad, or off it.
    void onShop(bool on) {
        officer->object().setPosition(on ? kShop : engine::Vec3{});
        frames(2);
    }
    int checked(const GunPanel& panel) const {
        int found = -1;
        for (int i = 0; i < GunPanel::kRows; ++i)
            if (panel.checks[static_cast<std::size_t>(i)]->enabled()) {
                EXPECT_EQ(found, -1) << "two marks at once";
                found = i;
            }
        return found;
    }
    // The held weapon's selection value; -1 none.
    int held() const {
        const Weapon* w = heldWeapon(*officer);
        return w ? w->gunpick : -1;
    }
    bool tagShown(const engine::Text* t) const { return t->object().activeSelf(); }
    // A rewarded video offered by the last tap, watched to the end.
    void watch() {
        ads->finishShow(Outcome::Watched);
        frames(1);
    }
    void videoReady() { ads->makeReady(AdFormat::Rewarded, rewardedUnit()); }

    ammo* shop = nullptr;
    ammoui* first = nullptr;
    ammoui1* second = nullptr;
    itemsurvive* items = nullptr;
    handweapon* taser = nullptr;
};

}  // namespace game::testing

// A police station's prison. The officer walking in with detainees is paid at once, 60 each, and the
// detainees are then walked off his stack one by one into the cells, with a bonus for robbers and
// mugging suspects; bills fly from the prison to him meanwhile. A hired officer delivers his one
// detainee here too, for 80. During the first ranks it also counts the jailed criminals on its panel
// and feeds the rank bar.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/common/Pickups.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class policemain;

class prison : public engine::Component, public PickupHolder {
public:
    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> canvas;        // world-space panel over the prison, one text label
    std::vector<engine::Ref<engine::SceneObject>> points;     // cell points; entry 0 also takes detainees once full
    int maxlimit = 6;                             // usable cell points (24 once the large prison stands)
    std::vector<engine::Ref<engine::SceneObject>> prisoners;  // figures in the first four cells from rank 1 on
    std::vector<engine::Ref<engine::SceneObject>> money;      // the bills that fly to the officer, one per detainee + 1

    // ---- State -------------------------------------------------------------------------------------
    int i = 0;               // next free cell; also the jailed count shown in the first ranks
    int mo = 0;              // the bill flying now
    int moneynum = 0;        // detainees of the current delivery
    bool moneygo = false;    // bills are flying
    engine::Vec3 fmoneypos;  // bill 0's local start position, where every bill returns
    engine::Ref<game::policemain> policemain;      // the officer of the current delivery
    engine::Ref<engine::SceneObject> policehelper; // the hired officer of the last delivery by one
    int imoney = 0;          // lowered by the prison's money pickups (pickedup)
    game::LevelLoader levelLoader{this};

    void LoadMoney() { levelLoader.LoadMoney(); }
    void SaveMoney() { levelLoader.SaveMoney(); }
    void Loadrank() { levelLoader.load(Key::rank); }

    // True while a delivery is walking detainees into the cells.
    bool delivering() const;
    // A hired officer's delivery (the one in policehelper): his detainee into the next cell, 80 paid,
    // and he is sent for his next criminal.
    void policehelp();
    // A money pickup lying at the prison was collected.
    void pickedup() override { imoney -= 1; }

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    // An officer still on the pad whose stack has filled since he walked on (a criminal lifted onto it
    // a moment after he arrived) is served without walking off and back.
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<prison>& t);

private:
    // Jails the officer's detainees, top first, one every 0.2 s, and ends the delivery.
    engine::Routine DoCheck();
    void showpanel();
    game::policemain* officerOf(const engine::Collider& other) const;
    void deliver(game::policemain& officer);
    void pay(int detainees);
    void jail(engine::SceneObject& detainee);
    // Into the next free cell, facing out; with the cells full, at cell 0 and hidden. False then.
    bool lockup(engine::SceneObject& detainee);
    void bonus(engine::SceneObject& detainee);
    void flybills();
    void setlabel(const std::string& text);
    int usablecells();

    engine::RoutineHandle delivery_;
    bool warnedCells_ = false;
};

}  // namespace game

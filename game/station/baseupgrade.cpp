/*
 * Holds the first station's levels as one constant table and hands it to StationLevel, whose
 * shared code runs it. The table pairs each level with its texts and price, and each step between
 * levels with the things it opens. Type description goes through describeLevel first and then adds
 * what this station alone binds. The only behaviour written out here is a camera prompt.
 */
#include "game/station/baseupgrade.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {

using S = StationStep;

const StationLevelDesign& stationDesign() {
    // Built on the first call and kept until the program ends, so the reference given to
    // StationLevel stays valid. Levels 0 to 4 need five rows but only four levelUps, so a further
    // level means changing maxLevel, rows and levelUps together.
    static const StationLevelDesign d{
        .key = Key::baseunlock,
        .maxLevel = 4,
        .officers = 3,
        .gunmen = 2,
        .levelReadFirst = false,
        .firstLevelSavedFirst = true,
        .namesInterstitial = true,
        // At value 0 the scene's own texts tell what the first level brings.
        .rows = {{nullptr, nullptr, nullptr, {}},
                 {"雇佣 1 名枪手和 1 警察", "Lv3 升级", "1100", {{S::Officer, 0}}},
                 {"再雇佣 1 名警察", "Lv4 升级", "1300", {{S::Officer, 1}, {S::Gunman, 0}}},
                 {"再雇佣 1 名枪手", "Lv5 升级", "1500", {{S::Officer, 2}}},
                 {"Extend the City", "Full-UPG", "0", {{S::Gunman, 1}}}},
        .levelUps = {{{{S::WeaponShop}, {S::Officer, 0}, {S::LevelCheck}, {S::Prompt}, {S::ShowAmmo}, {S::ReportStage},
                       {S::Money}, {S::FirstPanelOff}},
                      "Level_1.1"},
                     {{{S::SmallPrisonOff}, {S::LargePrisonOn}, {S::Officer, 1}, {S::Gunman, 0}, {S::LargeCells},
                       {S::LevelCheck}, {S::Fireworks}, {S::Swat}, {S::CarShop}},
                      "Level_1.2"},
                     {{{S::Officer, 2}, {S::LevelCheck}}, "Level_1.3"},
                     {{{S::Gunman, 1}, {S::LevelCheck}}, "Level_1.4", true}},
        .atStart = {{1, {S::Money}}, {2, {S::SmallPrisonOff}}, {2, {S::LargePrisonOn}}, {2, {S::LargeCells}},
                    {2, {S::Swat}}},
    };
    return d;
}

}  // namespace

baseupgrade::baseupgrade() : StationLevel(stationDesign()) {}

void baseupgrade::describe(engine::TypeBuilder<baseupgrade>& t) {
    describeLevel(t);
    t.field("up2", &baseupgrade::up2)
        .field("money", &baseupgrade::money)
        .field("swat", &baseupgrade::swat)
        .field("carshop", &baseupgrade::carshop)
        .op("extendshow", &baseupgrade::extendshow);
}

void baseupgrade::extendshow() {
    // The prompts' Animator sits on the main camera; without a camera or an Animator the call does
    // nothing.
    engine::Camera* camera = engine::Camera::main(engine());
    if (auto* prompts = camera ? camera->getComponent<engine::Animator>() : nullptr) prompts->setTrigger("tut8");
}

}  // namespace game

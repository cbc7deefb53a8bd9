/*
 * Takes detainees from whoever brings them into the trigger, puts them into cells and pays for
 * them. The player's officer goes through deliver(), which pays at the door and starts DoCheck()
 * to empty his stack one detainee at a time, while update() flies the bills to him; a hired
 * officer goes through policehelp(), which jails one detainee at once for a flat sum. Both paths
 * share lockup() and the cell index i. The policemain member must be set before pay(), jail() or
 * bonus() runs, since they use it unchecked.
 */
#include "game/arrests/prison.hpp"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Text.hpp"
#include "game/arrests/policehelper.hpp"
#include "game/arrests/thief.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"

namespace game {

namespace {

constexpr int kPayPerDetainee = 60;
constexpr int kPayPerHelperDetainee = 80;  // a hired officer's delivery
constexpr int kSuspectBonus = 400;
constexpr int kRobberBonus = 300;
constexpr float kRankPerDetainee = 0.34f;  // bars, at ranks 0 and 1
constexpr float kRankPerLateCell = 1.0f;   // bars per detainee jailed at rank 1 past cell 7
constexpr int kLateCellsFrom = 7;
constexpr float kJailEvery = 0.2f;         // seconds between two detainees
constexpr float kBillSpeed = 15.0f;        // units per second
constexpr int kPrisonerCells = 4;          // cells the prisoner figures fill from rank 1 on
const char* const kBringText = "带来\n罪犯";
const char* const kCountText = "/6\n罪犯";

engine::Animator* animatorOf(const engine::SceneObject& o) { return o.getComponentInChildren<engine::Animator>(); }

}  // namespace

void prison::describe(engine::TypeBuilder<prison>& t) {
    t.field("canvas", &prison::canvas)
        .field("points", &prison::points)
        .field("maxlimit", &prison::maxlimit, {.min = 0, .unit = "cells"})
        .field("prisoners", &prison::prisoners)
        .field("money", &prison::money)
        .state("i", &prison::i)
        .state("mo", &prison::mo)
        .state("moneynum", &prison::moneynum)
        .state("moneygo", &prison::moneygo)
        .state("imoney", &prison::imoney)
        .op("LoadMoney", &prison::LoadMoney)
        .op("SaveMoney", &prison::SaveMoney)
        .op("Loadrank", &prison::Loadrank)
        .op("policehelp", &prison::policehelp);
}

void prison::start() {
    Loadrank();
    // From rank 1 on the first cells are shown as taken by the prisoner figures, so the first
    // detainee delivered goes to points[4].
    if (levelLoader.rank > 0) {
        for (engine::SceneObject* p : prisoners)
            if (p) p->setActive(true);
        i = kPrisonerCells;
    }
    // Remembered before any bill flies; flybills() puts each bill back at this spot after landing.
    if (!money.empty() && money[0]) fmoneypos = money[0]->localPosition();
}

bool prison::delivering() const { return delivery_ && engine().scheduler().isRunning(delivery_); }

// The return type is qualified because the class has a member of the same name, which hides the
// type inside its methods.
game::policemain* prison::officerOf(const engine::Collider& other) const {
    if (other.isTrigger || !other.object().compareTag("police")) return nullptr;
    return other.object().getComponentInParent<game::policemain>();
}

void prison::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("policehelp")) {
        auto* helper = other.object().getComponentInParent<game::policehelper>();
        if (!helper || helper->detainee <= 0) return;
        policehelper = &helper->object();
        helper->getbackm = false;
        policehelp();
        return;
    }
    auto* officer = officerOf(other);
    if (!officer) return;
    // A delivery still running has paid for the detainees it is jailing: walking out and back in
    // must not pay them again nor start a second delivery.
    if (officer->detainee <= 0 || delivering()) showpanel();
    else deliver(*officer);
}

// Catches an officer who is already inside when a detainee joins his stack, for whom no new enter
// event comes.
void prison::onTriggerStay(engine::Collider& other) {
    auto* officer = officerOf(other);
    if (officer && officer->detainee > 0 && !delivering()) deliver(*officer);
}

void prison::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag("police") && canvas) canvas->setActive(false);
}

void prison::showpanel() {
    if (canvas) canvas->setActive(true);
    Loadrank();
    setlabel(levelLoader.rank > 1 ? std::string(kBringText) : std::to_string(i) + kCountText);
}

void prison::deliver(game::policemain& officer) {
    // Set first, because pay() and the routine work on this member. moneynum likewise has to be
    // set before the routine starts, which reads it as the number already paid for.
    policemain = &officer;
    pay(officer.detainee);
    moneygo = true;
    moneynum = officer.detainee;
    delivery_ = startRoutine(DoCheck());
    if (officer.arrow && officer.arrow->activeSelf()) officer.arrow->setActive(false);
}

// The entry pay: 60 each, and the rank bar during the first ranks.
void prison::pay(int detainees) {
    Loadrank();
    // Three detainees bring 180 money and, at rank 0 or 1, 1.02 bars.
    if (levelLoader.rank <= 1) policemain->ranks += kRankPerDetainee * static_cast<float>(detainees);
    levelLoader.add(Key::money, kPayPerDetainee * detainees);
}

engine::Routine prison::DoCheck() {
    // A criminal knocked down just before the officer walked in lands on his stack during the
    // delivery: he is jailed with the others, so he is paid for (and counted) as he goes in.
    const int paidAtEntry = moneynum;
    int jailed = 0;
    for (bool first = true;; first = false) {
        // Checked on every lap, as the officer may be gone after the wait.
        if (!policemain) co_return;
        if (!first) {
            // Deals with the detainee jailed on the lap before, and comes ahead of the empty-stack
            // test so that the last one counts too. At rank 1, filling points[7] moves i from 7 to
            // 8 and adds a whole bar.
            Loadrank();
            if (levelLoader.rank <= 1) {
                setlabel(std::to_string(i) + kCountText);
                if (levelLoader.rank == 1 && i > kLateCellsFrom) policemain->ranks += kRankPerLateCell;
            }
        }
        engine::SceneObject* stack = thief::stackholder(policemain->detainpoint);
        if (!stack || stack->childCount() == 0) {
            stopAllRoutines();
            if (engine::Animator* a = animatorOf(policemain->object())) a->setTrigger("idledetainee");
            policemain->carry = false;
            policemain->detainee = 0;
            if (InterstitialManager* ads = InterstitialManager::Instance) {
                ads->interstitial["placement"] = std::string("imprisoning");
                ads->ShowInterstitialAd();
            }
            co_return;
        }
        jail(*stack->lastChild());
        // With two paid at the door and three on the stack, the third makes this 3 > 2 and is paid
        // for here.
        if (++jailed > paidAtEntry) {
            pay(1);
            moneynum += 1;  // one bill more flies
        }
        co_await engine::wait(kJailEvery);
    }
}

// Returns whether a cell was free. When none is, i stays as it is and the detainee goes to the
// first point, if there is one, before being hidden.
bool prison::lockup(engine::SceneObject& detainee) {
    const bool room = i < usablecells();
    if (room) {
        detainee.setPosition(points[static_cast<std::size_t>(i)]->position());
        ++i;
    } else if (!points.empty() && points[0]) {
        detainee.setPosition(points[0]->position());
    }
    detainee.setEulerAngles({0.0f, 180.0f, 0.0f});
    if (engine::Animator* a = animatorOf(detainee)) a->setTrigger("prison");
    // Past the last cell the detainee is still paid for, but no longer shown.
    if (!room) detainee.setActive(false);
    return room;
}

void prison::jail(engine::SceneObject& detainee) {
    const bool room = lockup(detainee);
    bonus(detainee);
    // Takes him off the stack. DoCheck() ends when the stack has no children, so without this it
    // would jail the same one again and again.
    detainee.detach();
    if (room && policemain->detainscore) policemain->detainscore->play();
}

// Pays a flat 80 whoever is brought in: the suspect and robber bonuses and the rank bar belong to
// the player's own deliveries.
void prison::policehelp() {
    auto* helper = policehelper ? policehelper->getComponent<game::policehelper>() : nullptr;
    engine::SceneObject* stack = helper ? thief::stackholder(helper->detainpoint) : nullptr;
    engine::SceneObject* detainee = stack ? stack->child(0) : nullptr;
    if (!detainee) return;
    lockup(*detainee);
    detainee->detach();
    if (engine::Animator* a = animatorOf(helper->object())) a->setBool("carry", false);
    // Back to 0 so that the officer can strike again; his collision handler ignores everyone while
    // this is 1.
    helper->detainee = 0;
    helper->searchagain();
    levelLoader.add(Key::money, kPayPerHelperDetainee);
}

// The bonuses are independent and come on top of the entry pay: a suspect with thiefrun set brings
// 60 + 400 + 300 = 760. An object without a thief component brings no bonus.
void prison::bonus(engine::SceneObject& detainee) {
    auto* criminal = detainee.getComponent<game::thief>();
    if (!criminal) return;
    if (criminal->suspect) {
        levelLoader.add(Key::money, kSuspectBonus);
        if (criminal->witness) {
            if (Witnesses* list = criminal->witnesses()) {
                list->dismiss(*criminal->witness);
                list->enablWit();
            } else {
                criminal->witness->setActive(false);
            }
        }
        if (policemain->susScore) policemain->susScore->play();
    }
    if (criminal->thiefrun) {
        levelLoader.add(Key::money, kRobberBonus);
    }
}

// The cells actually there: a scene with fewer points than maxlimit fills the ones it has.
int prison::usablecells() {
    // Stops at the first empty entry, so every index below the result can be used: with points 0
    // and 1 set and 2 empty the result is 2, even if point 3 is set.
    int usable = std::min<int>(maxlimit, static_cast<int>(points.size()));
    for (int k = 0; k < usable; ++k)
        if (!points[static_cast<std::size_t>(k)]) usable = k;
    if (usable < maxlimit && !warnedCells_) {
        warnedCells_ = true;
        engine::log::warning("prison on " + object().path() + ": maxlimit is " + std::to_string(maxlimit) +
                             " but only " + std::to_string(usable) + " cell points are set; the others count as full");
    }
    return usable;
}

void prison::setlabel(const std::string& text) {
    if (!canvas) return;
    if (auto* label = canvas->getComponentInChildren<engine::Text>(true)) label->setText(text);
}

void prison::update() {
    if (moneygo) flybills();
}

// Flies one bill at a time, a step per frame; mo is the bill in the air, and the next one starts
// the frame after it lands.
void prison::flybills() {
    if (money.empty() || !policemain) {
        moneygo = false;
        mo = 0;
        return;
    }
    // The stack can hold more than the bills prepared for it (criminals met within the same second
    // all join): the run stops at the last bill.
    const int last = std::min(moneynum, static_cast<int>(money.size()) - 1);
    // mo is saved state, so it is brought into range before it is used as an index; money is not
    // empty here, so last is a valid one.
    mo = std::clamp(mo, 0, last);
    engine::SceneObject* bill = money[static_cast<std::size_t>(mo)];
    // An empty entry counts as landed, so a gap in the list does not stall the run.
    bool landed = true;
    if (bill) {
        bill->setActive(true);
        const engine::Vec3 to = policemain->object().position();
        // The target is read anew each frame, so the bill follows a moving officer. At 0.02 s per
        // frame it covers 0.3 units.
        bill->setPosition(engine::moveTowards(bill->position(), to, kBillSpeed * time().deltaTime()));
        landed = bill->position() == to;
        if (landed) {
            bill->setActive(false);
            bill->setLocalPosition(fmoneypos);
        }
    }
    if (!landed) return;
    if (mo < last) {
        ++mo;
    } else {
        moneygo = false;
        mo = 0;
    }
}

}  // namespace game

/*
 * Runs a shop panel from its variant's table. A tap loads the row's state and the money, moves the
 * state on if it can be paid for, saves it, selects the weapon and calls activechecks(), which
 * redraws from the saved values. A locked row that is too dear can go through offerVideo()
 * instead, whose callback reward() counts the videos and unlocks the row. levelLoader is the
 * shared state, so each change has to be saved before a refresh reloads it.
 */
#include "game/weapons/GunPanel.hpp"

#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/common/RankFollowers.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"
#include "game/weapons/Arming.hpp"
#include "game/weapons/ammo.hpp"

namespace game {

namespace {

constexpr int kHintRank = 4;  // row 0's upgrade gives the next tutorial hint at this rank

// Scene lists may be shorter than the table. An index out of range, negative ones included, gives
// null, which the callers accept.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

void showText(engine::Text* text, bool on) {
    if (text) text->object().setActive(on);
}

void setText(engine::Text* text, const std::string& value) {
    if (text) text->setText(value);
}

}  // namespace

// The tag search runs only while police is unset; its result is kept for later calls.
policemain* GunPanel::officer() {
    if (!police) police = engine().findWithTag("police");
    return police ? police->getComponent<policemain>() : nullptr;
}

void GunPanel::activechecks() {
    policemain* o = officer();
    Loadgun();
    levelLoader.LoadMoney();
    // Cleared up front because refreshRow() only ever turns a video tag on, for a locked row that
    // money cannot buy yet.
    for (engine::Ref<engine::Text>& tag : rewardstext) showText(tag, false);
    const int first = variant_.rows[0].pick;
    const int pick = levelLoader.gunpick;
    // Picks run on without gaps from row 0, so the difference is the row index: on a panel
    // starting at 3, pick 4 marks row 1. A pick from elsewhere leaves the marks and the officer's
    // flags alone.
    if (pick >= first && pick < first + kRows) {
        for (engine::Ref<engine::Image>& mark : checks)
            if (mark) mark->setEnabled(false);
        if (engine::Image* mark = at(checks, pick - first)) mark->setEnabled(true);
        if (o) arm(*o, pick);
    }
    for (int i = 0; i < kRows; ++i) refreshRow(i);
    // Comes after arm(), since checkguns() decides from the held flags which gun to show.
    if (variant_.drawsGuns)
        if (auto* pad = object().getComponentInParent<class ammo>()) pad->checkguns();
}

// States 1 and 2 settle the row at once; any other value counts as locked and goes on to the money
// and video checks.
void GunPanel::refreshRow(int i) {
    const Row& row = variant_.rows[static_cast<std::size_t>(i)];
    levelLoader.load(row.state);
    engine::Text* price = at(moneytext, i);
    switch (levelLoader.field(row.state)) {
        case 1:
            showText(price, true);
            setText(price, std::to_string(row.upgrade));
            show(at(equip, i), false);
            show(at(gunlevel, i), true);
            return;
        case 2:
            showText(price, false);
            show(at(equip, i), true);
            show(at(gunlevel, i), false);
            return;
        default:
            break;
    }
    if (row.unlock <= 0) return;  // starts unlocked: a locked state is left as it shows
    levelLoader.LoadMoney();
    if (!row.video) {
        // Without a video there is nothing else to advertise, so the row keeps its present look
        // while money is short.
        if (levelLoader.money < row.unlock) return;
        showText(price, true);
        show(at(equip, i), false);
        return;
    }
    if (levelLoader.money >= row.unlock) {
        showText(price, true);
    } else {
        showText(price, false);
        // Row 0 has no video tag, so the list is shifted by one: row 2 uses entry 1. With one of
        // two videos watched it reads "1/2", unless the row has a fixed shortTag.
        engine::Text* tag = at(rewardstext, i - 1);
        showText(tag, true);
        levelLoader.load(*row.video);
        setText(tag, row.shortTag ? std::string(row.shortTag)
                                  : std::to_string(levelLoader.field(*row.video)) + "/" + std::to_string(row.videos));
    }
    show(at(equip, i), false);
}

// The qualifier is needed: a plain select would find this member instead of the free function that
// saves the pick and arms the officer.
void GunPanel::select(int i) { game::select(levelLoader, officer(), variant_.rows[static_cast<std::size_t>(i)].pick); }

void GunPanel::hint(bool targets) {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return;
    if (targets)
        if (policemain* o = officer())
            for (engine::OffscreenIndicator* indicator : o->targets)
                if (indicator) indicator->setEnabled(true);
    if (auto* tut = camera->getComponent<TutorialPrompts>()) tut->activeanimator();
    if (auto* prompts = camera->getComponent<engine::Animator>()) prompts->setTrigger("tut6");
}

// Row 0 has no video path. If the money is short, the tap changes nothing and only the
// interstitial follows.
void GunPanel::tapFirst() {
    const Row& row = variant_.rows[0];
    levelLoader.load(row.state);
    levelLoader.LoadMoney();
    // A reference into levelLoader, so assigning to it changes the very field that save() then
    // writes.
    int& state = levelLoader.field(row.state);
    if (state == 2) {
        select(0);
        activechecks();
    } else if (state == 1) {
        if (levelLoader.money >= row.upgrade) {
            levelLoader.add(Key::money, -row.upgrade);
            state = 2;
            levelLoader.save(row.state);
            select(0);
            levelLoader.load(Key::rank);
            if (levelLoader.rank == kHintRank) {
                engine::Camera* camera = engine::Camera::main(engine());
                auto* prompts = camera ? camera->getComponent<engine::Animator>() : nullptr;
                // When the variant asks for it, the hint is given only if the main camera has an
                // enabled Animator; otherwise the rank alone decides.
                if (!variant_.upgradeHintNeedsPrompt || (prompts && prompts->enabled())) hint(variant_.upgradeHintTargets);
            }
            activechecks();
        }
    } else if (row.unlock > 0 && levelLoader.money >= row.unlock) {
        levelLoader.add(Key::money, -row.unlock);
        state = 1;
        levelLoader.save(row.state);
        select(0);
        activechecks();
    }
    interstitial("UiTap");
}

void GunPanel::tap(int i) {
    const Row& row = variant_.rows[static_cast<std::size_t>(i)];
    levelLoader.load(row.state);
    levelLoader.LoadMoney();
    int& state = levelLoader.field(row.state);
    if (state == 1) {
        if (levelLoader.money >= row.upgrade) {
            levelLoader.add(Key::money, -row.upgrade);
            state = 2;
            levelLoader.save(row.state);
            select(i);
            activechecks();
        }
        // Selected even without the upgrade; the marks catch up at the next refresh.
        Loadgun();
        // The pick is changed between load and save; the officer's flags are not touched here.
        levelLoader.gunpick = row.pick;
        Savegun();
    } else if (state == 2) {
        select(i);
        activechecks();
    } else {
        // Money goes first: a player who can pay is charged even if his videos are complete. One
        // who cannot gets the row free once the count equals row.videos, and is offered another
        // video until then.
        if (levelLoader.money < row.unlock) {
            if (!row.video) return interstitial("UiTap");
            levelLoader.load(*row.video);
            if (levelLoader.field(*row.video) != row.videos) {
                offerVideo(i);
                // Returns early because offerVideo() ends with its own interstitial.
                return;
            }
        } else {
            levelLoader.add(Key::money, -row.unlock);
        }
        state = 1;
        levelLoader.save(row.state);
        select(i);
        activechecks();
    }
    interstitial("UiTap");
}

void GunPanel::offerVideo(int i) {
    const Row& row = variant_.rows[static_cast<std::size_t>(i)];
    if (RewardVideoManager* videos = RewardVideoManager::Instance) {
        // Has to precede the request, which goes out with the placement set at that moment.
        if (row.placement) videos->reward1.set("placement", row.placement);
        videos->ShowRewardAd(*this, lifetime_, [this, i] { reward(i); });
    }
    if (InterstitialManager* ads = InterstitialManager::Instance) ads->m_LastTimeUsed = time().time();
    interstitial("UiTap");
}

// Equality makes the unlock happen once, on the video that completes the count. With two needed,
// the first only raises the count and the closing refresh shows it; the second sets the state to 1
// and selects the weapon.
void GunPanel::reward(int i) {
    const Row& row = variant_.rows[static_cast<std::size_t>(i)];
    if (!row.video) return;
    if (levelLoader.add(*row.video, 1) == row.videos) {
        levelLoader.load(row.state);
        levelLoader.field(row.state) = 1;
        levelLoader.save(row.state);
        select(i);
        activechecks();
        if (variant_.rewardHintRank >= 0) {
            levelLoader.load(Key::rank);
            if (levelLoader.rank == variant_.rewardHintRank) hint(false);
        }
    }
    activechecks();
}

void GunPanel::nomo() { show(nomoney, false); }

}  // namespace game

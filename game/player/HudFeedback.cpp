/*
 * Mirrors the officer's stack and the saved rank into HUD texts, rewriting a text only when the
 * number behind it has changed. The last shown numbers start at -1, so the pass in start() fills
 * the texts in. That first pass raises no message; update() repeats it each frame, announces later
 * rises and counts the message down.
 */
#include "game/player/HudFeedback.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/player/policemain.hpp"

namespace game {

void HudFeedback::describe(engine::TypeBuilder<HudFeedback>& t) {
    t.field("officer", &HudFeedback::officer)
        .field("carried", &HudFeedback::carried)
        .field("rank", &HudFeedback::rank)
        .field("rankup", &HudFeedback::rankup)
        .field("rankupText", &HudFeedback::rankupText)
        .field("rankupSeconds", &HudFeedback::rankupSeconds, {.min = 0, .unit = "seconds"});
}

std::string HudFeedback::rankText(int savedRank) {
    const std::string n = std::to_string(savedRank + 1);
    return "警衔 " + n + " RANK " + n;
}

void HudFeedback::start() {
    if (rankup) rankup->setActive(false);
    showCarried();
    showRank(false);
}

void HudFeedback::update() {
    showCarried();
    showRank(true);
    if (rankupLeft_ > 0.0f) {
        rankupLeft_ -= time().deltaTime();
        if (rankupLeft_ <= 0.0f && rankup) rankup->setActive(false);
    }
}

void HudFeedback::showCarried() {
    if (!officer || !carried) return;
    // The capacity is compared too, so 3/5 becomes 3/8 although the stack itself did not change.
    if (officer->detainee == shownDetainees_ && officer->capacity == shownCapacity_) return;
    shownDetainees_ = officer->detainee;
    shownCapacity_ = officer->capacity;
    carried->setText(std::to_string(shownDetainees_) + "/" + std::to_string(shownCapacity_));
}

// Read from the save each frame: whoever raises the rank (the bar, a tool) saves it there.
void HudFeedback::showRank(bool announce) {
    levelLoader.load(Key::rank);
    const int now = levelLoader.rank;
    if (now == shownRank_) return;
    // A first reading (shown rank still -1) or a fall, say 2 to 0, changes the text without a
    // message; 1 to 2 announces.
    const bool rose = shownRank_ >= 0 && now > shownRank_;
    shownRank_ = now;
    if (rank) rank->setText(rankText(now));
    if (!announce || !rose) return;
    if (rankupText) rankupText->setText(rankText(now));
    if (rankup) {
        rankup->setActive(true);
        rankupLeft_ = rankupSeconds;
    }
}

}  // namespace game

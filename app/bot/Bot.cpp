/*
 * Turns the strategies' choices into touches and records how the game goes. Before each frame
 * step() refreshes the View, takes the first Intent a strategy offers, and either taps a button or
 * drives one ThumbWalk that lasts across frames. After the frame afterFrame() reads the save for
 * rank changes, chart points and minute lines; it does nothing until step() has started the clock.
 * Goals given up on go into the View's avoidUntil_, which strategies consult through avoided(), so
 * a timeout here changes what they offer next.
 */
#include "app/bot/Bot.hpp"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "app/common/Query.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"

namespace bot {

namespace {

// A goal the thumb has not reached in this long is put aside for a while: a criminal behind a fence,
// a robber that keeps running off.
constexpr double kGiveUpSeconds = 25.0;
constexpr double kAvoidSeconds = 60.0;
// A button is pressed once and then left alone this long, so a panel that takes a frame to close is
// not pressed twice.
constexpr double kTapAgainSeconds = 1.0;
constexpr double kSampleSeconds = 5.0;
// Away from the runner's script fingers and from the thumb.
constexpr int kTapFinger = 7;

// Depth first, parent before children, which gives the scene order. An inactive object ends the
// search for its whole subtree, while a disabled component on an active object is still collected.
void collect(engine::SceneObject& o, const std::string& type, std::vector<engine::Component*>& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (c->typeName() == type) out.push_back(c.get());
    for (engine::SceneObject* child : o.children()) collect(*child, type, out);
}

}  // namespace

// ---- View ----------------------------------------------------------------------------------------

View::View(engine::Engine& engine) : engine_(engine) {}

double View::time() const { return engine_.time().time(); }

int View::saved(const char* key, int fallback) const {
    auto* prefs = engine_.find<engine::Prefs>();
    return prefs ? prefs->get(key, fallback) : fallback;
}

// Must run before the strategies are asked: the cache holds raw component pointers and is meant
// for one step only.
void View::refresh() {
    cache_.clear();
    officer_ = engine_.findWithTag("police");
    detainee_ = capacity_ = 0;
    if (engine::Component* cop = officer_ ? officer_->getComponent("policemain") : nullptr) {
        // Both fields must be described as numbers: field() gives null for an unknown one, and
        // get<int>() throws on null.
        detainee_ = field(*cop, "detainee").get<int>();
        capacity_ = field(*cop, "capacity").get<int>();
    }
}

std::vector<engine::Component*> View::all(const std::string& type) {
    // The scenes are walked once per type and step; later calls get a copy of the cached list,
    // even an empty one.
    auto it = cache_.find(type);
    if (it != cache_.end()) return it->second;
    std::vector<engine::Component*> out;
    for (engine::Scene* scene : {&engine_.scenes().persistent(), &engine_.scene()})
        for (engine::SceneObject* root : scene->roots()) collect(*root, type, out);
    return cache_[type] = out;
}

// A missing field compares unequal to both true and false, so whether a caller writes == true or
// != true decides how it counts.
nlohmann::json View::field(const engine::Component& c, const char* name) {
    const engine::FieldInfo* f = c.typeInfo() ? c.typeInfo()->field(name) : nullptr;
    return f ? f->get(c) : nlohmann::json();
}

bool View::pressable(engine::SceneObject& object) const {
    auto* button = object.getComponent<engine::Button>();
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
    const auto* canvas = object.getComponentInParent<engine::Canvas>();
    auto* ui = engine_.find<engine::UiSystem>();
    if (!canvas || !canvas->isActiveAndEnabled() || !ui) return false;
    // Pressable only where nothing else lies over it.
    std::optional<engine::Vec2> centre = ui->screenCentreOf(object);
    engine::SceneObject* hit = centre ? ui->uiElementAt(*centre) : nullptr;
    // The topmost element is often a child such as the button's label, which counts as the button
    // itself.
    return hit && (hit == &object || hit->isChildOf(object));
}

bool View::avoided(const std::string& path) const {
    auto it = avoidUntil_.find(path);
    // Entries that have run out stay in the map and simply lie in the past.
    return it != avoidUntil_.end() && it->second > time();
}

// ---- Bot -----------------------------------------------------------------------------------------

Bot::Bot(engine::Engine& engine, std::vector<std::unique_ptr<Strategy>> strategies)
    : engine_(engine), view_(engine), strategies_(std::move(strategies)) {
    if (strategies_.empty()) strategies_ = defaultStrategies();
}

Bot::~Bot() = default;

int Bot::rank() const { return view_.saved("rank"); }

void Bot::step() {
    // The sample taken here, at time 0, also guarantees that samples_ is not empty when
    // afterFrame() reads its last element.
    if (started_ < 0.0) {
        started_ = engine_.time().time();
        sample();
    }
    view_.refresh();
    // The city view lets go of the stick; the thumb lifts with it, to press anew once the street is back.
    for (engine::Component* camera : view_.all("cameramovement"))
        if (walk_ && View::field(*camera, "camout") == true) {
            walk_.reset();
            walkKey_.clear();
        }
    std::optional<Intent> intent;
    // Strategies after the first with an answer are not asked at all this frame, so any state they
    // keep does not advance.
    for (auto& s : strategies_)
        if ((intent = s->next(view_))) break;
    const std::string doing = intent ? intent->why : "waiting";
    if (doing != doing_ && report_) report_({{"type", "bot"}, {"doing", doing}});
    doing_ = doing;

    if (intent && intent->tap) {
        // A tap is a finger of its own; the thumb stays where it is.
        double& last = tappedAt_[intent->tap];
        auto* ui = engine_.find<engine::UiSystem>();
        auto* input = engine_.find<engine::Input>();
        // A button not tapped before has a last time of 0. The time is stamped only once a centre
        // is found, so a failed try is repeated next frame.
        if (view_.time() - last >= kTapAgainSeconds && ui && input)
            if (auto centre = ui->screenCentreOf(*intent->tap)) {
                last = view_.time();
                input->pointerDown(kTapFinger, *centre);
                input->pointerUp(kTapFinger, *centre);
            }
        // walkSince_ is left alone too, so time spent tapping counts towards the patience of the
        // walk it interrupts.
        return;
    }
    // An intent with neither tap nor walk is a deliberate wait: the thumb lifts, and a later walk
    // starts with fresh patience.
    if (!intent || !intent->walk) {
        walk_.reset();
        walkKey_.clear();
        return;
    }
    const app::ThumbWalk::Goal& goal = *intent->walk;
    const std::string key = intent->why;
    if (!walk_) walk_ = std::make_unique<app::ThumbWalk>(engine_, goal);
    // The text of the intent identifies the goal. While it stays the same, a changed goal is not
    // passed on; a new text, such as a distance going from 120 to 110 m, sets the goal and
    // restarts the timeout.
    if (key != walkKey_) {
        walk_->setGoal(goal);
        walkKey_ = key;
        walkSince_ = view_.time();
    }
    // A walk begun at 100 s is dropped after 125 s, and its object is then avoided for 60 s. A
    // goal that is a bare point has no object to avoid, so it may be chosen again at once.
    if (walk_->step() == app::ThumbWalk::Status::Walking && view_.time() - walkSince_ > kGiveUpSeconds) {
        if (!goal.object.empty()) view_.avoidUntil_[goal.object] = view_.time() + kAvoidSeconds;
        if (report_) report_({{"type", "bot"}, {"gave_up", key}});
        walk_.reset();
        walkKey_.clear();
    }
}

void Bot::sample() {
    Sample s;
    s.time = engine_.time().time() - started_;
    s.money = view_.saved("money", 100);
    s.rank = view_.saved("rank");
    s.stations = {view_.saved("baseunlock"), view_.saved("baseunlock1"), view_.saved("baseunlock2")};
    // The first district is open from the start: a cityupgrade of 2 and a slumextend of 1 make 4.
    s.districts = 1 + view_.saved("cityupgrade") + view_.saved("slumextend");
    samples_.push_back(s);
}

void Bot::afterFrame() {
    if (started_ < 0.0) return;
    // The tiny addition lets a time that rounding left just short of a mark still count as
    // reaching it.
    const double t = engine_.time().time() - started_ + 1e-9;
    const int rank = view_.saved("rank");
    // On the first frame lastRank_ is -1, so a rank already in the save is not reported as
    // reached. A jump from 2 to 4 records only 4.
    if (lastRank_ >= 0 && rank > lastRank_) {
        rankTimes_[rank] = t;
        if (report_) report_({{"type", "bot"}, {"rank_reached", rank}, {"seconds", std::round(t * 100.0) / 100.0}});
    }
    lastRank_ = rank;
    // The chart gets a point every few seconds; the trace a line a minute.
    if (t >= samples_.back().time + kSampleSeconds) sample();
    if (t < nextMinute_ * 60.0) return;
    // With the last point at 57.3 s and the clock at 60.02 s, the five-second rule adds nothing,
    // so a sample is taken for the minute line. If one was just taken this frame, it is reused.
    if (samples_.back().time + 1e-6 < nextMinute_ * 60.0 - 1e-6) sample();
    const Sample& s = samples_.back();
    if (report_)
        report_({{"type", "bot"}, {"minute", nextMinute_}, {"money", s.money}, {"rank", s.rank},
                 {"stations", s.stations}, {"districts", s.districts}});
    // One minute per call: after a long jump in time, the lines owed come out one per frame.
    ++nextMinute_;
}

void Bot::writeChart(const std::filesystem::path& file) {
    if (started_ >= 0.0) sample();
    std::error_code error;
    // A failure here is not reported on its own; it shows when the file cannot be written below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary);
    out << chartSvg(samples_);
    // The flush forces buffered data out, so a failed open and a failed write both end in the
    // exception.
    if (!out.flush()) throw std::runtime_error(file.string() + ": cannot write the bot's chart");
}

}  // namespace bot

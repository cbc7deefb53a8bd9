#include "app/bot/Strategies.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"

namespace bot {

namespace {

// The districts in the order the city levels open them, by their volumes' tags.
const char* const kDistrictTags[] = {"region", "region1", "region2"};

// "/Officer#policemain.rvfade" -> "policemain.rvfade"
std::string opOf(const std::string& binding) {
    std::size_t hash = binding.find('#');
    return hash == std::string::npos ? binding : binding.substr(hash + 1);
}

// The district the last city level opened, by its volume's box on the ground; none while the city has
// only its first.
struct Area {
    bool any = false;
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    bool contains(const engine::Vec3& p) const { return p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1; }
};

Area newestDistrict(View& view) {
    const int level = std::min(view.saved("cityupgrade"), static_cast<int>(std::size(kDistrictTags)) - 1);
    if (level <= 0) return {};
    engine::SceneObject* volume = view.engine().findWithTag(kDistrictTags[level]);
    engine::Component* box = volume ? volume->getComponent("BoxCollider") : nullptr;
    if (!box) return {};
    nlohmann::json size = View::field(*box, "size"), center = View::field(*box, "center");
    if (!size.is_array() || !center.is_array()) return {};
    const engine::Vec3 c = volume->transformPoint({center[0], center[1], center[2]});
    const float hx = size[0].get<float>() * 0.5f, hz = size[2].get<float>() * 0.5f;
    return {true, c.x - hx, c.x + hx, c.z - hz, c.z + hz};
}

// The prison pad nearest the officer: each prison's child "Pad", else the prison itself.
engine::SceneObject* nearestPad(View& view) {
    engine::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::Component* prison : view.all("prison")) {
        engine::SceneObject* pad = prison->object().find("Pad");
        if (!pad) pad = &prison->object();
        const float d = app::groundDistance(pad->position(), view.officer()->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = pad;
        }
    }
    return best;
}

bool arrestable(View& view, engine::Component& criminal) {
    const engine::SceneObject& o = criminal.object();
    return View::field(criminal, "dead") == false && View::field(criminal, "kidnapper") != true &&
           !o.isChildOf(*view.officer()) && !view.avoided(o.path());
}

}  // namespace

std::optional<Intent> PressButtons::next(View& view) {
    const std::vector<engine::Component*> buttons = view.all("Button");
    for (const std::string& op : ops_)
        for (engine::Component* button : buttons) {
            nlohmann::json bindings = View::field(*button, "onClick");
            if (!bindings.is_array()) continue;
            bool bound = std::any_of(bindings.begin(), bindings.end(),
                                     [&](const nlohmann::json& b) { return b.is_string() && opOf(b) == op; });
            if (bound && view.pressable(button->object())) return Intent{"press " + button->object().path(), {}, &button->object()};
        }
    return std::nullopt;
}

std::optional<Intent> Deliver::next(View& view) {
    if (!view.officer() || view.detainee() <= 0) return std::nullopt;
    if (view.detainee() < view.capacity()) {
        if (!whenAny_) return std::nullopt;
        for (engine::Component* c : view.all("thief"))
            if (arrestable(view, *c)) return std::nullopt;
    }
    engine::SceneObject* pad = nearestPad(view);
    if (!pad) return std::nullopt;
    // Onto the middle of the pad: its trigger sees him once he is well on it.
    return Intent{"deliver at " + pad->path(), app::ThumbWalk::Goal{pad->path(), {}, 0.8f}, nullptr};
}

std::optional<Intent> Arrest::next(View& view) {
    if (!view.officer() || view.detainee() >= view.capacity()) return std::nullopt;
    const Area district = newestDistrict(view);
    const engine::Vec3 at = view.officer()->position();
    engine::Component* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Component* c : view.all("thief")) {
        if (!arrestable(view, *c)) continue;
        float score = app::groundDistance(at, c->object().position());
        // The newest district's criminals before the old ones': the bot moves on as a player would.
        if (district.any && !district.contains(c->object().position())) score += 1000.0f;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (!best) return std::nullopt;
    // Close enough to run into him: the contact, not the distance, makes the arrest.
    return Intent{"arrest " + best->object().path(), app::ThumbWalk::Goal{best->object().path(), {}, 0.3f}, nullptr};
}

std::optional<Intent> BuyCheapest::next(View& view) {
    const int money = view.saved("money", 100);
    std::optional<Offer> cheapest;
    for (const Source& source : sources_)
        for (Offer& offer : source(view))
            if (offer.price <= money && (!cheapest || offer.price < cheapest->price)) cheapest = std::move(offer);
    if (!cheapest) return std::nullopt;
    cheapest->buy.why = "buy " + cheapest->what + " for " + std::to_string(cheapest->price);
    return cheapest->buy;
}

std::vector<BuyCheapest::Source> shops() { return {}; }

std::vector<std::unique_ptr<Strategy>> defaultStrategies() {
    std::vector<std::unique_ptr<Strategy>> s;
    // The start scene: consent, then play once the bar is full.
    s.push_back(std::make_unique<PressButtons>("start", std::vector<std::string>{"intializeadsdk.setconsent", "loadfuckingscene.loadon"}));
    // Video offers: the simulated network pays. The wheel spins before it closes.
    s.push_back(std::make_unique<PressButtons>(
        "videos", std::vector<std::string>{"policemain.rvfade", "policemain.doublespeed", "spinreward.open", "spinreward.shoot"}));
    s.push_back(std::make_unique<Deliver>(false));
    s.push_back(std::make_unique<BuyCheapest>(shops()));
    s.push_back(std::make_unique<Arrest>());
    s.push_back(std::make_unique<Deliver>(true));
    return s;
}

}  // namespace bot

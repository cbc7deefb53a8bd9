#include "app/bot/Strategies.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"

namespace bot {

namespace {

constexpr double kVideoWait = 5.0;    // seconds a rewarded video may take to pay
constexpr double kVideoRest = 180.0;  // before an offer whose video did not pay is asked again

// The districts in the order the city levels open them, by their volumes' tags.
const char* const kDistrictTags[] = {"region", "region1", "region2"};

const engine::SceneObject& placeOf(const engine::SceneObject& o) { return o; }
const engine::SceneObject& placeOf(const engine::Component& c) { return c.object(); }

// Of `items` (scene objects or components), the one nearest `from` on the ground that `keep` accepts,
// or null.
template <class T, class Keep>
T* nearest(const std::vector<T*>& items, const engine::Vec3& from, Keep keep) {
    T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (T* item : items) {
        if (!keep(*item)) continue;
        const float d = app::groundDistance(from, placeOf(*item).position());
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    return best;
}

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
    std::vector<engine::SceneObject*> pads;
    for (engine::Component* prison : view.all("prison")) {
        engine::SceneObject* pad = prison->object().find("Pad");
        pads.push_back(pad ? pad : &prison->object());
    }
    return nearest(pads, view.officer()->position(), [](const engine::SceneObject&) { return true; });
}

// The panels of the three stations, by the type names the game registers them under.
const char* const kStationPanels[] = {"baseup", "baseup1", "baseup2"};
const char* const kStationZones[] = {"blockbase1", "blockbase2", "blockbase3"};

// The object a reference field names ("/Station1/Level#baseupgrade" or "/Station1/Panels/Main").
engine::SceneObject* named(View& view, const engine::Component& c, const char* field) {
    nlohmann::json ref = View::field(c, field);
    if (!ref.is_string()) return nullptr;
    std::string path = ref.get<std::string>();
    return view.engine().scene().findByPath(path.substr(0, path.find('#')));
}

std::string textOf(View& view, const engine::Component& c, const char* field) {
    engine::SceneObject* o = named(view, c, field);
    engine::Component* label = o ? o->getComponent("Text") : nullptr;
    nlohmann::json text = label ? View::field(*label, "text") : nlohmann::json();
    return text.is_string() ? text.get<std::string>() : std::string();
}

bool shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

// A shown button below `root` bound to `op` ("baseup.baselvlup").
engine::SceneObject* buttonFor(engine::SceneObject* root, const std::string& op) {
    if (!shown(root)) return nullptr;
    if (engine::Component* button = root->getComponent("Button")) {
        nlohmann::json bindings = View::field(*button, "onClick");
        if (bindings.is_array())
            for (const auto& b : bindings)
                if (b.is_string() && opOf(b) == op) return root;
    }
    for (engine::SceneObject* child : root->children())
        if (engine::SceneObject* found = buttonFor(child, op)) return found;
    return nullptr;
}

// One station as the bot reads it: its panel, its level component and floor zone, and the two panels.
struct Station {
    engine::Component* panel = nullptr;
    std::string type;
    engine::Component* level = nullptr;
    engine::SceneObject* main = nullptr;
    engine::SceneObject* first = nullptr;  // station 1's panel shown on entry
    engine::SceneObject* zone = nullptr;
};

std::vector<Station> stations(View& view) {
    std::vector<Station> out;
    for (std::size_t k = 0; k < std::size(kStationPanels); ++k)
        for (engine::Component* panel : view.all(kStationPanels[k])) {
            Station s{panel, kStationPanels[k]};
            const std::string levelField = k == 0 ? "baseupgrade" : "baseupgrade" + std::to_string(k);
            engine::SceneObject* levelObject = named(view, *panel, levelField.c_str());
            s.level = levelObject ? levelObject->getComponent(levelField) : nullptr;
            s.main = named(view, *panel, "mainpanel");
            for (engine::Component* zone : view.all(kStationZones[k]))
                if (named(view, *zone, "mainpanel") == s.main) {
                    s.zone = &zone->object();
                    s.first = named(view, *zone, "fpanel");
                }
            if (s.level && s.main && s.zone) out.push_back(s);
        }
    return out;
}

// How a finger buys at the station: the button on the hiring panel when it is up, else the first panel's
// button that opens it, else the walk onto the floor zone.
Intent atStation(const Station& s, const std::string& op) {
    if (engine::SceneObject* button = buttonFor(s.main, s.type + "." + op)) return Intent{"", {}, button};
    if (engine::SceneObject* open = buttonFor(s.first, s.type + ".openpanel")) return Intent{"", {}, open};
    return Intent{"", app::ThumbWalk::Goal{s.zone->path(), {}, 0.4f}, nullptr};
}

// A shown button bound to `op` ("Type.op") that a finger can press now, or null.
engine::SceneObject* pressableBoundTo(View& view, const std::string& op) {
    for (engine::Component* button : view.all("Button")) {
        nlohmann::json bindings = View::field(*button, "onClick");
        if (!bindings.is_array()) continue;
        for (const nlohmann::json& b : bindings)
            if (b.is_string() && opOf(b) == op && view.pressable(button->object())) return &button->object();
    }
    return nullptr;
}

// The next city level: into the city zone, where its button shows; the button opens the panel; the
// panel's buy button pays.
std::vector<Offer> cityLevels(View& view) {
    const int level = view.saved("cityupgrade");
    if (level >= 2 || view.saved("cityupbutton") != 1) return {};
    std::vector<engine::Component*> zones = view.all("showcitybutton");
    if (zones.empty()) return {};
    Offer offer{"city level " + std::to_string(level + 1), level == 0 ? 750 : 2000, {}};
    if (engine::SceneObject* buy = pressableBoundTo(view, "cityupgrade.moneyactivate")) offer.buy.tap = buy;
    else if (engine::SceneObject* open = pressableBoundTo(view, "safetyalarm.cameraout")) offer.buy.tap = open;
    else offer.buy.walk = app::ThumbWalk::Goal{zones.front()->object().path(), {}, 0.8f};
    return {std::move(offer)};
}

// The pads on the ground: each stood on until its bar fills. Those of the district opened last come
// first, as a player moves on to the new streets.
std::vector<Offer> districtPads(View& view) {
    const Area newest = newestDistrict(view);
    std::vector<Offer> all, inNewest;
    for (const char* type : {"extend", "extend1", "extendslum", "jetskiextend", "shipextend", "planextend"})
        for (engine::Component* pad : view.all(type)) {
            if (view.avoided(pad->object().path())) continue;
            nlohmann::json price = View::field(*pad, "money");
            if (!price.is_number_integer()) continue;
            Offer offer{std::string(type) + " " + pad->object().path(), price.get<int>(), {}};
            offer.buy.walk = app::ThumbWalk::Goal{pad->object().path(), {}, 0.6f};
            if (newest.any && newest.contains(pad->object().position())) inNewest.push_back(offer);
            all.push_back(std::move(offer));
        }
    const int money = view.saved("money", 100);
    for (const Offer& o : inNewest)
        if (o.price <= money) return inNewest;
    return all;
}

// The prison pad walk, shared by the delivery rules.
std::optional<Intent> deliverAtNearestPad(View& view) {
    engine::SceneObject* pad = nearestPad(view);
    if (!pad) return std::nullopt;
    // Onto the middle of the pad: its trigger sees him once he is well on it.
    return Intent{"deliver at " + pad->path(), app::ThumbWalk::Goal{pad->path(), {}, 0.8f}, nullptr};
}

// "/Criminals/A#thief" -> "/Criminals/A"
std::string objectOf(const std::string& reference) { return reference.substr(0, reference.find('#')); }

bool arrestable(View& view, engine::Component& criminal) {
    const engine::SceneObject& o = criminal.object();
    return View::field(criminal, "dead") == false && View::field(criminal, "kidnapper") != true &&
           !o.isChildOf(*view.officer()) && !view.avoided(o.path());
}

// Members the stored wave sends, as the gang zones count them (wave 15 and on: 37).
int waveMembers(int wave) {
    static constexpr int kMembers[] = {10, 15, 17, 18, 20, 22, 24, 25, 26, 27, 28, 30, 31, 33, 34, 37};
    return kMembers[std::clamp(wave, 0, static_cast<int>(std::size(kMembers)) - 1)];
}

// How many members of a wave his held weapon takes on, by the saved selection: the pistol wins the
// first wave of ten, and barely.
int takesOn(int gunpick) {
    static constexpr int kMembers[] = {10, 18, 16, 10, 14, 20, 18, 26, 12, 14, 22};
    return gunpick >= 0 && gunpick < static_cast<int>(std::size(kMembers)) ? kMembers[gunpick] : 10;
}

// The officer's health bar, 0..1 (1 without one).
float health(View& view) {
    engine::Component* officer = view.officer() ? view.officer()->getComponent("policemain") : nullptr;
    const nlohmann::json ref = officer ? View::field(*officer, "health") : nlohmann::json();
    if (!ref.is_string()) return 1.0f;
    const std::string path = ref.get<std::string>();  // "/Officer/HealthDisplay/Fill#Image"
    engine::SceneObject* bar = view.engine().scene().findByPath(path.substr(0, path.find('#')));
    engine::Component* image = bar ? bar->getComponent("Image") : nullptr;
    nlohmann::json amount = image ? View::field(*image, "fillAmount") : nlohmann::json();
    return amount.is_number() ? amount.get<float>() : 1.0f;
}

constexpr float kYardReach = 10.0f;  // metres from a yard's middle: inside its volume (9 each way) or at its edge
constexpr float kGiveUpBelow = 0.25f;
const engine::Vec3 kStandAt{0.0f, 0.0f, -6.0f};  // from a yard's middle: near its entrance
constexpr double kRestAfterDeath = 300.0;  // game seconds

}  // namespace

std::optional<Intent> FightGangs::next(View& view) {
    if (!view.officer()) return std::nullopt;
    if (fighting_ && officer_.get() != view.officer()) {
        // He fell in the yard and the city was loaded again.
        fighting_ = false;
        restUntil_ = view.time() + kRestAfterDeath;
    }
    for (engine::Component* zone : view.all("waveGenerator")) {
        engine::SceneObject* yard = zone->object().find("Yard");
        if (!yard) continue;
        const bool inside = app::groundDistance(yard->position(), view.officer()->position()) <= kYardReach;
        if (View::field(*zone, "onwave") == true && inside) {
            fighting_ = true;
            officer_ = view.officer();
            engine::SceneObject* quit = zone->object().find("Hud/Quit");
            // Low on health, or the wave after a win is too strong: the quit button, once it shows.
            const bool beaten = health(view) < kGiveUpBelow || waveMembers(view.saved("wave")) > takesOn(view.saved("gunpick"));
            if (beaten && quit && view.pressable(*quit)) {
                fighting_ = false;
                return Intent{"give up at " + zone->object().path(), {}, quit};
            }
            // He fights on his own: he only keeps to the yard's entrance, so that the gang, which waits at
            // the far end, comes at him a few at a time.
            return Intent{"fight the gang at " + zone->object().path(),
                          app::ThumbWalk::Goal{{}, yard->position() + kStandAt, 1.5f}, nullptr};
        }
    }
    fighting_ = false;
    if (view.time() < restUntil_ || view.detainee() > 0) return std::nullopt;
    if (waveMembers(view.saved("wave")) > takesOn(view.saved("gunpick")) || health(view) < 1.0f) return std::nullopt;
    engine::SceneObject* chosen = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::Component* zone : view.all("waveGenerator")) {
        engine::SceneObject* yard = zone->object().find("Yard");
        if (!yard || View::field(*zone, "onwave") == true || view.avoided(yard->path())) continue;
        if (yard->path() == yard_) {
            chosen = yard;
            break;
        }
        const float d = app::groundDistance(yard->position(), view.officer()->position());
        if (d < best) {
            best = d;
            chosen = yard;
        }
    }
    if (!chosen) return std::nullopt;
    yard_ = chosen->path();
    return Intent{"enter the gang yard " + chosen->parent()->path(), app::ThumbWalk::Goal{yard_, {}, 3.0f}, nullptr};
}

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
    return deliverAtNearestPad(view);
}

std::optional<Intent> FollowGuideLine::next(View& view) {
    // The line takes three to the prison and stops guiding after its second trip.
    constexpr int kTripLoad = 3, kGuidedTrips = 1;
    if (!view.officer()) return std::nullopt;
    for (engine::Component* line : view.all("tutline")) {
        // With a trip's load the line points at the prison, also on the trip that ends its tour.
        if (view.detainee() >= kTripLoad) return deliverAtNearestPad(view);
        if (View::field(*line, "num") > kGuidedTrips) continue;
        if (View::field(*line, "show") == true) return Intent{"wait for the guide line", {}, nullptr};
        const nlohmann::json robbers = View::field(*line, "robbers");
        const nlohmann::json at = View::field(*line, "activerob");
        if (!robbers.is_array() || !at.is_number_integer() || at.get<int>() < 0 || at.get<std::size_t>() >= robbers.size() ||
            !robbers[at.get<std::size_t>()].is_string())
            continue;
        const std::string path = objectOf(robbers[at.get<std::size_t>()].get<std::string>());
        engine::SceneObject* o = view.engine().scene().findByPath(path);
        engine::Component* criminal = o ? o->getComponent("thief") : nullptr;
        if (criminal && arrestable(view, *criminal))
            return Intent{"arrest " + path, app::ThumbWalk::Goal{path, {}, 0.3f}, nullptr};
    }
    return std::nullopt;
}

bool VideoAsk::resting(const View& view) {
    if (askedAt_ >= 0.0 && view.time() - askedAt_ > kVideoWait) {
        askedAt_ = -1.0;
        restUntil_ = view.time() + kVideoRest;
    }
    return view.time() < restUntil_;
}

std::optional<Intent> AdoptDog::next(View& view) {
    // The spot closes itself below rank 5, on its first frame: until then the rank tells.
    constexpr int kOpensFrom = 5;
    const bool resting = video_.resting(view);
    if (!view.officer() || view.saved("dog") > 0 || view.saved("rank") < kOpensFrom || resting) return std::nullopt;
    if (video_.playing()) return Intent{"wait for the dog's video", {}, nullptr};
    if (engine::SceneObject* adopt = pressableBoundTo(view, "dogunlock.adopt")) {
        video_.asked(view);
        return Intent{"press " + adopt->path(), {}, adopt};
    }
    for (engine::Component* spot : view.all("dogunlock")) {
        const std::string path = spot->object().path();
        if (!view.avoided(path)) return Intent{"adopt the dog at " + path, app::ThumbWalk::Goal{path, {}, 0.6f}, nullptr};
    }
    return std::nullopt;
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

std::optional<Intent> StreetLife::next(View& view) {
    if (!view.officer() || view.detainee() > 0) return std::nullopt;
    const engine::Vec3 at = view.officer()->position();
    const engine::SceneObject* best = nullptr;
    const char* what = "";
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](const char* kind, const char* type, const char* flag) {
        for (engine::Component* c : view.all(type)) {
            const engine::SceneObject& o = c->object();
            if (View::field(*c, flag) != false || o.isChildOf(*view.officer()) || view.avoided(o.path())) continue;
            const float d = app::groundDistance(at, o.position());
            if (d < bestDistance) {
                bestDistance = d;
                best = &o;
                what = kind;
            }
        }
    };
    consider("knock down", "riotmove", "dead");
    consider("tackle", "Kidnapper", "dead");
    consider("ask", "witness", "one");
    if (!best) return std::nullopt;
    if (const engine::Component* kidnapper = best->getComponent("Kidnapper")) return tackle(view, *kidnapper);
    return Intent{std::string(what) + " " + best->path(), app::ThumbWalk::Goal{best->path(), {}, 0.3f}, nullptr};
}

std::optional<Intent> StreetLife::tackle(View& view, const engine::Component& kidnapper) {
    constexpr double kStepBack = 0.8;  // seconds
    constexpr float kBackTo = 4.0f;    // metres away from him
    const std::string path = kidnapper.object().path();
    const nlohmann::json hp = View::field(kidnapper, "HP");
    const engine::SceneObject* bar = hp.is_string() ? view.engine().scene().findByPath(objectOf(hp.get<std::string>())) : nullptr;
    const engine::Component* fill = bar ? bar->getComponent("Image") : nullptr;
    const nlohmann::json left = fill ? View::field(*fill, "fillAmount") : nlohmann::json();
    const float resistance = left.is_number() ? left.get<float>() : 1.0f;
    if (path != kidnapper_) {
        kidnapper_ = path;
        resistance_ = resistance;
    }
    if (resistance < resistance_) backUntil_ = view.time() + kStepBack;
    resistance_ = resistance;
    if (view.time() < backUntil_) {
        engine::Vec3 away = view.officer()->position() - kidnapper.object().position();
        away.y = 0.0f;
        const float length = away.length();
        away = length > 1e-3f ? away * (kBackTo / length) : engine::Vec3{0.0f, 0.0f, -kBackTo};
        return Intent{"step back from " + path, app::ThumbWalk::Goal{{}, view.officer()->position() + away, 0.5f}, nullptr};
    }
    return Intent{"tackle " + path, app::ThumbWalk::Goal{path, {}, 0.3f}, nullptr};
}

std::optional<Intent> BuyCheapest::next(View& view) {
    const int money = view.saved("money", 100);
    std::optional<Offer> cheapest;
    for (const Source& source : sources_)
        for (Offer& offer : source(view)) {
            // A shop the thumb could not reach a while ago is left alone for a while.
            if (offer.buy.walk && view.avoided(offer.buy.walk->object)) continue;
            if (offer.price <= money && (!cheapest || offer.price < cheapest->price)) cheapest = std::move(offer);
        }
    if (!cheapest) return std::nullopt;
    cheapest->buy.why = "buy " + cheapest->what + " for " + std::to_string(cheapest->price);
    return cheapest->buy;
}

std::vector<Offer> stationOffers(View& view) {
    std::vector<Offer> out;
    for (const Station& s : stations(view)) {
        const std::string name = s.panel->object().parent() ? s.panel->object().parent()->name() : s.type;
        nlohmann::json costs = View::field(*s.level, "lvlcost");
        const std::string levelKey = s.type == "baseup" ? "baseunlock" : "baseunlock" + s.type.substr(6);
        const int level = view.saved(levelKey.c_str());
        if (costs.is_array() && level >= 0 && level + 1 < static_cast<int>(costs.size()))
            out.push_back({name + " level " + std::to_string(level + 2), costs[static_cast<std::size_t>(level)].get<int>(),
                           atStation(s, "baselvlup")});
        // The slots, as the panel last showed them: a slot is open once its button is.
        for (const char* slot : {"helper1", "helper2", "helper3", "helper4", "gunman1", "gunman2"}) {
            const std::string field = slot;
            engine::SceneObject* icon = named(view, *s.panel, ("i" + field + "money").c_str());
            engine::SceneObject* tile = icon ? icon->parent() : nullptr;
            engine::Component* button = tile ? tile->getComponent("Button") : nullptr;
            if (!button || View::field(*button, "interactable") != true) continue;
            const std::string caption = textOf(view, *s.panel, (field + "text").c_str());
            if (caption == "FULL-UPG") continue;
            int price = 0;
            try {
                price = std::stoi(textOf(view, *s.panel, (field + "money").c_str()));
            } catch (const std::exception&) {
                continue;
            }
            const std::string op = field[0] == 'g' ? "hiregunman" + field.substr(6) : "hirehelper" + field.substr(6);
            out.push_back({name + " " + field + " (" + caption + ")", price, atStation(s, op)});
        }
    }
    return out;
}

std::optional<Intent> CloseStationPanels::next(View& view) {
    const int money = view.saved("money", 100);
    for (const Station& s : stations(view)) {
        if (!shown(s.main)) continue;
        bool affordable = false;
        for (const Offer& o : stationOffers(view))
            affordable |= o.price <= money && o.buy.tap && o.buy.tap->isChildOf(*s.main);
        if (affordable) continue;
        if (engine::SceneObject* close = buttonFor(s.main, s.type + ".closepanel"))
            return Intent{"close " + s.main->path(), {}, close};
    }
    return std::nullopt;
}

constexpr int kWeaponsFromRank = 4;

// The weapons worth their price: the firearm or special weapon that outfights the one he holds (the
// shop's second panel behind its tab), and the taser. Onto the shop's pad, then the button.
std::vector<Offer> weaponShops(View& view) {
    struct Item {
        const char* what;
        const char* key;  // 0 while not owned
        int gunpick;      // -1: not a weapon he fights with
        const char* op;
        const char* tab;  // the sub-panel that shows the button, if it starts hidden
        const char* pad;  // the component of the pad that opens the panel
    };
    static constexpr Item kItems[] = {
        {"assault rifle", "gun2", 1, "ammoui.assaulton", nullptr, "ammo"},
        {"second shotgun", "gun6", 5, "ammoui1.shotgunon", "ammoui.self", "ammo"},
        {"grenade", "gun8", 7, "itemsurvive.grenade", nullptr, "itemon"},
        {"taser", "taser", -1, "handweapon.taseron", nullptr, "itemon"},
    };
    auto price = [&view](const Item& item) -> int {
        if (item.gunpick == 1) return 950;
        if (item.gunpick == 5) return 2000;
        if (item.gunpick < 0) return 1000;
        for (engine::Component* panel : view.all("itemsurvive")) {
            nlohmann::json prices = View::field(*panel, "prices");
            const std::size_t k = static_cast<std::size_t>(item.gunpick - 6);
            if (prices.is_array() && k < prices.size() && prices[k].is_number_integer()) return prices[k].get<int>();
        }
        return -1;
    };
    // Before the gangs come (rank 5) the money goes to what earns more: the city and its stations.
    if (view.saved("rank") < kWeaponsFromRank) return {};
    // Not in the middle of a gang fight: the shop waits until the wave is won or given up.
    for (engine::Component* zone : view.all("waveGenerator"))
        if (View::field(*zone, "onwave") == true) return {};
    std::vector<Offer> offers;
    const int holding = takesOn(view.saved("gunpick"));
    for (const Item& item : kItems) {
        if (view.saved(item.key) != 0 || (item.gunpick >= 0 && takesOn(item.gunpick) <= holding)) continue;
        std::vector<engine::Component*> pads = view.all(item.pad);
        const int cost = price(item);
        if (pads.empty() || cost < 0 || view.avoided(pads.front()->object().path())) continue;
        Offer offer{item.what, cost, {}};
        if (engine::SceneObject* button = pressableBoundTo(view, item.op)) offer.buy.tap = button;
        else if (engine::SceneObject* tab = item.tab ? pressableBoundTo(view, item.tab) : nullptr) offer.buy.tap = tab;
        else offer.buy.walk = app::ThumbWalk::Goal{pads.front()->object().path(), {}, 0.5f};
        offers.push_back(std::move(offer));
    }
    return offers;
}

std::vector<BuyCheapest::Source> shops() { return {stationOffers, cityLevels, districtPads, weaponShops}; }

std::optional<Intent> CloseCityPanel::next(View& view) {
    for (engine::Component* hub : view.all("cityupgrade")) {
        engine::SceneObject* panel = named(view, *hub, "cityupgradepanel");
        if (!panel || !panel->activeInHierarchy()) continue;
        // Open only while the next purchase is made on it.
        std::optional<Intent> buy = BuyCheapest(shops()).next(view);
        if (buy && buy->tap && buy->tap->isChildOf(*panel)) continue;
        if (engine::SceneObject* close = pressableBoundTo(view, "cityupgrade.camin"))
            return Intent{"close " + panel->path(), {}, close};
    }
    return std::nullopt;
}

namespace {

constexpr double kChaseRest = 240.0;  // game seconds of arrests between two chases
constexpr double kHeliRest = 300.0;   // game seconds between two helicopter flights
constexpr float kDropHover = 1.0f;    // metres: over a drop zone is over it
constexpr float kZoneReach = 2.0f;    // metres: in a launch button's zone
constexpr int kChaseFromRank = 2;     // the rank that brings the car
constexpr float kRamReach = 6.5f;     // metres between the two cars' middles: touching, about (a limousine is long)
constexpr double kPushFor = 0.6;      // seconds of pushing before backing off
constexpr double kBackFor = 1.2;
constexpr float kBackOff = 12.0f;     // metres
constexpr float kStuckMoved = 0.5f;   // metres the car must make ...
constexpr double kStuckFor = 1.5;     // ... in this many seconds, or it is stuck

// The fleeing car nearest `from` that can still be rammed, or null.
engine::SceneObject* nearestFleeing(View& view, const engine::Vec3& from) {
    engine::Component* car = nearest(view.all("carchaseai"), from, [&](const engine::Component& c) {
        return View::field(c, "dead") != true && View::field(c, "helicar") != true && !view.avoided(c.object().path());
    });
    return car ? &car->object() : nullptr;
}

// The nearest open drop-off volume ("policeout" with a trigger), or null.
engine::SceneObject* nearestDropOff(View& view, const engine::Vec3& from) {
    return nearest(view.engine().scene().findAllWithTag("policeout"), from, [&](const engine::SceneObject& o) {
        return o.activeInHierarchy() && o.getComponent("BoxCollider") && !view.avoided(o.path());
    });
}

}  // namespace

std::optional<Intent> ChaseCars::next(View& view) {
    if (!view.officer()) return std::nullopt;
    engine::Component* cop = view.officer()->getComponent("policemain");
    if (!cop) return std::nullopt;
    if (chasing_ && view.officer() != officer_) {
        // The car was shot to pieces and the city loaded again.
        chasing_ = false;
        restUntil_ = view.time() + kChaseRest;
    }
    const bool driving = View::field(*cop, "cardrive") == true;
    // The selected car is what the follow camera follows in the car.
    std::vector<engine::Component*> cameras = view.all("cameramovement");
    engine::SceneObject* car = cameras.empty() ? nullptr : named(view, *cameras.front(), "target1");
    if (driving && car) {
        chasing_ = true;
        officer_ = view.officer();
        if (view.time() < backUntil_) return Intent{backing_, app::ThumbWalk::Goal{{}, backTo_, 1.0f}, nullptr};
        // Wedged nose first against a wall (the car is wider than the path it follows): back out.
        if (app::groundDistance(car->position(), stuckAt_) > kStuckMoved) {
            stuckAt_ = car->position();
            stuckSince_ = view.time();
        } else if (view.time() - stuckSince_ > kStuckFor) {
            stuckSince_ = view.time();
            backUntil_ = view.time() + kBackFor;
            backTo_ = car->position() - car->forward() * kBackOff;
            backing_ = "back out of a corner";
            return Intent{backing_, app::ThumbWalk::Goal{{}, backTo_, 1.0f}, nullptr};
        }
        if (engine::SceneObject* target = nearestFleeing(view, car->position())) {
            const bool close = app::groundDistance(car->position(), target->position()) < kRamReach;
            if (!close) closeSince_ = -1.0;
            else if (closeSince_ < 0.0) closeSince_ = view.time();
            if (close && view.time() - closeSince_ > kPushFor) {
                closeSince_ = -1.0;
                backUntil_ = view.time() + kBackFor;
                backTo_ = car->position() + (car->position() - target->position()).normalized() * kBackOff;
                backing_ = "back off for another ram";
            }
            return Intent{"ram " + target->path(), app::ThumbWalk::Goal{target->path(), {}, 0.2f}, nullptr};
        }
        restUntil_ = view.time() + kChaseRest;
        if (engine::SceneObject* out = nearestDropOff(view, car->position()))
            return Intent{"drop off at " + out->path(), app::ThumbWalk::Goal{out->path(), {}, 0.5f}, nullptr};
        if (engine::SceneObject* button = pressableBoundTo(view, "policemain.getoutcar"))
            return Intent{"get out of the car", {}, button};
        return std::nullopt;
    }
    chasing_ = false;
    if (view.time() < restUntil_ || view.detainee() > 0 || view.saved("rank") < kChaseFromRank) return std::nullopt;
    if (!car || !car->activeInHierarchy() || view.avoided(car->path()) || !nearestFleeing(view, car->position()))
        return std::nullopt;
    // Against the car's side until the bar fills: the contact, not the distance, boards it.
    return Intent{"board " + car->path(), app::ThumbWalk::Goal{car->path(), {}, 0.3f}, nullptr};
}

// The nearest live helicopter target that has set out, or null.
engine::SceneObject* nearestHeliTarget(View& view, const engine::Vec3& from) {
    engine::Component* car = nearest(view.all("carchaseai"), from, [](const engine::Component& c) {
        return View::field(c, "helicar") == true && View::field(c, "dead") != true && c.object().activeInHierarchy();
    });
    return car ? &car->object() : nullptr;
}

// The nearest drop zone that still takes an officer ("heliswat"), or null.
engine::SceneObject* nearestDropZone(View& view, const engine::Vec3& from) {
    return nearest(view.engine().scene().findAllWithTag("heliswat"), from, [](const engine::SceneObject&) { return true; });
}

std::optional<Intent> FlyHelicopters::next(View& view) {
    engine::Component* cop = view.officer() ? view.officer()->getComponent("policemain") : nullptr;
    if (!cop) return std::nullopt;
    const bool chase = View::field(*cop, "helifly") == true, swat = View::field(*cop, "helifly1") == true;
    std::vector<engine::Component*> cameras = view.all("cameramovement");
    if (chase || swat) {
        flying_ = true;
        if (launch_ || cameras.empty()) return std::nullopt;
        engine::SceneObject* heli = named(view, *cameras.front(), chase ? "target4" : "target5");
        if (!heli) return std::nullopt;
        if (chase) {
            // Right over it, never "there": the guns fire while it is below.
            if (engine::SceneObject* target = nearestHeliTarget(view, heli->position()))
                return Intent{"shoot " + target->path(), app::ThumbWalk::Goal{target->path(), {}, 0.0001f}, nullptr};
            return Intent{"hover", {}, nullptr};
        }
        // The drop zone the officer is going down on is held until he lands.
        if (engine::SceneObject* zone = nearestDropZone(view, heli->position()))
            return Intent{"drop over " + zone->path(), app::ThumbWalk::Goal{zone->path(), {}, kDropHover}, nullptr};
        return Intent{"hover", {}, nullptr};
    }
    if (flying_) {
        flying_ = false;
        restUntil_ = view.time() + kHeliRest;
    }
    if (!launch_ || view.time() < restUntil_ || view.detainee() > 0) return std::nullopt;
    // A press while he fires is ignored: he walks on into the zone and presses once the fight is over.
    const bool firing = View::field(*cop, "oneshot") == true;
    for (const char* launch : {"cityupgrade.heli1goon", "cityupgrade.heligoon"})
        if (engine::SceneObject* button = firing ? nullptr : pressableBoundTo(view, launch)) {
            restUntil_ = view.time() + kHeliRest;  // a press without a flight (no video) is not repeated at once
            return Intent{"launch a helicopter", {}, button};
        }
    // Helicopter 1 comes with the first city level; its button shows in the main button zone.
    std::vector<engine::Component*> zones = view.all("showcitybutton");
    if (view.saved("cityupgrade") < 1 || zones.empty()) return std::nullopt;
    engine::SceneObject& zone = zones.front()->object();
    if (!firing && app::groundDistance(view.officer()->position(), zone.position()) < kZoneReach) {
        restUntil_ = view.time() + kHeliRest;  // in the zone and no button: no flight is offered now
        return std::nullopt;
    }
    return Intent{"to the helicopter button", app::ThumbWalk::Goal{zone.path(), {}, 1.0f}, nullptr};
}

std::optional<Intent> UnlockCar::next(View& view) {
    const bool resting = video_.resting(view);
    if (view.saved("car2") == 1 || resting) {
        if (engine::SceneObject* close = pressableBoundTo(view, "cityupgrade.carshopclose"))
            return Intent{"close the car shop", {}, close};
        return std::nullopt;
    }
    if (video_.playing()) return std::nullopt;
    for (engine::Component* zone : view.all("waveGenerator"))
        if (View::field(*zone, "onwave") == true) return std::nullopt;
    if (engine::SceneObject* second = pressableBoundTo(view, "cityupgrade.secondcar")) {
        video_.asked(view);
        return Intent{"watch a video for car 2", {}, second};
    }
    if (engine::SceneObject* open = pressableBoundTo(view, "cityupgrade.carshopopen"))
        return Intent{"open the car shop", {}, open};
    return std::nullopt;
}

std::optional<Intent> CloseShopPanels::next(View& view) {
    for (const char* op : {"ammoui.closepanel", "itemsurvive.close"})
        if (engine::SceneObject* close = pressableBoundTo(view, op)) return Intent{"close the shop at " + close->path(), {}, close};
    return std::nullopt;
}

namespace {

constexpr double kRideRest = 300.0;  // game seconds between two rides on the water
constexpr int kRideFromRank = 4;     // the rank that brings the docks
constexpr float kStretch = 40.0f;    // metres of a long walk taken as one goal
constexpr float kHuntStop = 3.0f;    // metres short of a shore gangster: in the jet ski's line of fire
constexpr double kAimFor = 2.5;      // seconds by a gangster before the guns are taken as missing him

// The nearest live component of `type` that is switched on, or null.
engine::Component* nearestLive(View& view, const char* type, const engine::Vec3& from) {
    return nearest(view.all(type), from, [&](const engine::Component& c) {
        return c.object().activeInHierarchy() && View::field(c, "dead") != true && !view.avoided(c.object().path());
    });
}

// A boarding pad of `type` he can use now: switched on, not resting, not a return zone (whose parent
// is a pad) and, for the jet ski, not a helicopter pad. A gang-hunt pad comes first: its shore gangs
// are out only until its second ride.
engine::SceneObject* freePad(View& view, const char* type) {
    engine::SceneObject* found = nullptr;
    for (engine::Component* c : view.all(type)) {
        engine::SceneObject& o = c->object();
        if (!o.activeInHierarchy() || View::field(*c, "wait") == true || View::field(*c, "heli") == true) continue;
        if (o.parent() && o.parent()->getComponent(type)) continue;
        if (view.avoided(o.path())) continue;
        if (View::field(*c, "gamenum") == 1) return &o;
        if (!found) found = &o;
    }
    return found;
}

// The nearest shore gangster of a hunt still standing, or null.
engine::Component* nearestShoreGangster(View& view, const engine::Vec3& from) {
    return nearest(view.all("enemyonfoot"), from, [](const engine::Component& c) {
        return View::field(c, "ski") == true && View::field(c, "dead") != true && c.object().activeInHierarchy();
    });
}

// Onto the pad `pad`. The airfield and the gang's strip are a long walk from the city: a far pad is
// walked to in stretches, each a goal of its own named by the distance left in tens of metres, so a
// new goal comes well before he reaches the last and no stretch outlasts the bot's patience.
Intent boardAt(View& view, engine::SceneObject& pad) {
    const engine::Vec3 from = view.officer()->position(), to = pad.position();
    const float far = app::groundDistance(from, to);
    if (far <= kStretch) return Intent{"board at " + pad.path(), app::ThumbWalk::Goal{pad.path(), {}, 0.4f}, nullptr};
    const engine::Vec3 along{to.x - from.x, 0.0f, to.z - from.z};
    return Intent{"head for " + pad.path() + ", " + std::to_string(static_cast<int>(far / 10.0f) * 10) + " m off",
                  app::ThumbWalk::Goal{{}, from + along.normalized() * kStretch, 2.0f}, nullptr};
}

}  // namespace

std::optional<Intent> RideWater::next(View& view) {
    if (!view.officer()) return std::nullopt;
    engine::Component* cop = view.officer()->getComponent("policemain");
    if (!cop) return std::nullopt;
    if (riding_ && view.officer() != officer_.get()) {
        riding_ = false;  // sunk: the city loaded again
        restUntil_ = view.time() + kRideRest;
    }
    const bool boat = View::field(*cop, "boatdrive") == true, ski = View::field(*cop, "jetskidrive") == true;
    std::vector<engine::Component*> cameras = view.all("cameramovement");
    if ((boat || ski) && !cameras.empty()) {
        riding_ = true;
        officer_ = view.officer();
        engine::SceneObject* craft = named(view, *cameras.front(), boat ? "target2" : "target3");
        if (!craft) return std::nullopt;
        if (view.time() < backUntil_) return Intent{"back off and come again", app::ThumbWalk::Goal{{}, backTo_, 1.0f}, nullptr};
        engine::Component* own = craft->getComponent(boat ? "policeboat" : "policejetski");
        engine::Component* target = nearestLive(view, boat ? "boat" : "jetski", craft->position());
        // A gang hunt: the guns fire ahead, so he stops short of each gangster, facing him.
        const bool hunt = !target && ski && own && View::field(*own, "arrowgo") != true;
        if (hunt) target = nearestShoreGangster(view, craft->position());
        if (target) {
            const float reach = hunt ? kHuntStop + 1.0f : kRamReach;
            const bool close = app::groundDistance(craft->position(), target->object().position()) < reach;
            if (!close) closeSince_ = -1.0;
            else if (closeSince_ < 0.0) closeSince_ = view.time();
            // A ram is a contact that begins, and a gangster missed from close by is one the guns do
            // not face: either way he backs off and comes again.
            if (close && view.time() - closeSince_ > (hunt ? kAimFor : kPushFor)) {
                closeSince_ = -1.0;
                backUntil_ = view.time() + kBackFor;
                backTo_ = craft->position() + (craft->position() - target->object().position()).normalized() * kBackOff;
            }
            return Intent{(hunt ? "hunt " : "ram ") + target->object().path(),
                          app::ThumbWalk::Goal{target->object().path(), {}, hunt ? kHuntStop : 0.2f}, nullptr};
        }
        restUntil_ = view.time() + kRideRest;
        engine::SceneObject* back = own ? named(view, *own, "getoutp") : nullptr;
        if (!back) return std::nullopt;
        return Intent{"return to " + back->path(), app::ThumbWalk::Goal{back->path(), {}, 0.5f}, nullptr};
    }
    riding_ = false;
    if (view.time() < restUntil_ || view.detainee() > 0 || view.saved("rank") < kRideFromRank) return std::nullopt;
    for (const char* pad : {"boaton", "jetskion"})
        if (engine::SceneObject* free = freePad(view, pad))
            return Intent{"board at " + free->path(), app::ThumbWalk::Goal{free->path(), {}, 0.4f}, nullptr};
    return std::nullopt;
}

std::optional<Intent> FlyPlane::next(View& view) {
    if (!view.officer()) return std::nullopt;
    engine::Component* cop = view.officer()->getComponent("policemain");
    std::vector<engine::Component*> planes = view.all("policeplane");
    if (!cop || planes.empty()) return std::nullopt;
    engine::Component& plane = *planes.front();
    const int leg = View::field(plane, "goin").get<int>();
    if (View::field(*cop, "planefly") == true) {
        engine::SceneObject* to = named(view, plane, leg == 2 ? "getoutp" : "gotop");
        if (!to) return std::nullopt;
        return Intent{"fly to " + to->path(), app::ThumbWalk::Goal{to->path(), {}, 0.5f}, nullptr};
    }
    // The home pad: the one with no pad above it. Its rest holds every pad of the trip.
    engine::Component* home = nullptr;
    for (engine::Component* pad : view.all("planeon"))
        if (!pad->object().parent() || !pad->object().parent()->getComponent("planeon")) home = pad;
    if (!home || !home->object().activeInHierarchy()) return std::nullopt;
    if (leg == 1)
        // Landed out there: the trip's gang first (he fights on his own), then the way back.
        for (engine::Component* member : view.all("enemyonfoot"))
            if (View::field(*member, "plane") == true && View::field(*member, "dead") != true &&
                member->object().activeInHierarchy() && !view.avoided(member->object().path()))
                return Intent{"fight " + member->object().path(), app::ThumbWalk::Goal{member->object().path(), {}, 4.0f}, nullptr};
    if (View::field(*home, "wait") == true || view.detainee() > 0 || view.saved("rank") < kRideFromRank) return std::nullopt;
    if (leg == 1) {
        engine::SceneObject* way = named(view, plane, "getoutzone");
        if (way && way->activeInHierarchy() && !view.avoided(way->path()))
            return boardAt(view, *way);
        return std::nullopt;
    }
    if (view.avoided(home->object().path())) return std::nullopt;
    return boardAt(view, home->object());
}

namespace {

constexpr double kPadAgain = 50.0;  // game seconds between two visits: the pad reopens 45 s after a video
constexpr float kOnPad = 0.5f;
constexpr float kStepOff = 4.0f;    // metres aside, off the pad's trigger

// Whether `o` or an object below it, shown or not, holds a button bound to `op`.
bool holdsButtonFor(const engine::SceneObject& o, const std::string& op) {
    if (engine::Component* button = o.getComponent("Button")) {
        const nlohmann::json bindings = View::field(*button, "onClick");
        if (bindings.is_array())
            for (const nlohmann::json& b : bindings)
                if (b.is_string() && opOf(b) == op) return true;
    }
    for (std::size_t k = 0; k < o.childCount(); ++k)
        if (holdsButtonFor(*o.child(k), op)) return true;
    return false;
}

// A reward pad of the street, switched on, whose hidden offer is the repeating money video; or null.
engine::SceneObject* moneyPad(View& view) {
    for (engine::Component* pad : view.all("swatenable"))
        if (pad->object().activeInHierarchy() && holdsButtonFor(pad->object(), "swatenable.moneygo")) return &pad->object();
    return nullptr;
}

}  // namespace

std::optional<Intent> WatchForMoney::next(View& view) {
    if (!view.officer() || view.time() < restUntil_) return std::nullopt;
    engine::SceneObject* pad = moneyPad(view);
    if (!pad || view.avoided(pad->path())) return std::nullopt;
    const float off = app::groundDistance(view.officer()->position(), pad->position());
    // Still on it from the last visit: the offer opens on stepping onto the pad, not on standing there.
    if (steppingOff_ && off < kStepOff - kOnPad)
        return Intent{"step off the money pad", app::ThumbWalk::Goal{{}, pad->position() + engine::Vec3{kStepOff, 0.0f, 0.0f}, kOnPad}, nullptr};
    steppingOff_ = false;
    if (off > kOnPad) {
        approaching_ = true;
        return Intent{"to the money pad " + pad->path(), app::ThumbWalk::Goal{pad->path(), {}, kOnPad}, nullptr};
    }
    if (!approaching_) {
        steppingOff_ = true;
        return next(view);
    }
    approaching_ = false;  // on it: the offer shows, or the pad is still closed
    restUntil_ = view.time() + kPadAgain;
    return std::nullopt;
}

std::optional<Intent> OnFoot::next(View& view) {
    engine::Component* cop = view.officer() ? view.officer()->getComponent("policemain") : nullptr;
    if (cop && View::field(*cop, "nowalk") == true) return std::nullopt;  // in a vehicle
    return errand_->next(view);
}

std::vector<std::unique_ptr<Strategy>> defaultStrategies() {
    auto afoot = [](std::unique_ptr<Strategy> errand) -> std::unique_ptr<Strategy> {
        return std::make_unique<OnFoot>(std::move(errand));
    };
    std::vector<std::unique_ptr<Strategy>> s;
    // The start scene: consent, then play once the bar is full; in the city, the welcome card.
    s.push_back(std::make_unique<PressButtons>(
        "start", std::vector<std::string>{"intializeadsdk.setconsent", "loadfuckingscene.loadon", "tut.settut1"}));
    // Video offers: the simulated network pays. The wheel spins before it closes.
    s.push_back(std::make_unique<PressButtons>(
        "videos", std::vector<std::string>{"policemain.rvfade", "policemain.doublespeed", "spinreward.open", "spinreward.shoot",
                                           "swatenable.moneygo", "swatenable.moneygo2", "swatenable.swatgo",
                                           "swatenable.minigungo"}));
    // A station's hiring panel covers the thumb's place: bought from, or closed, before walking on.
    s.push_back(std::make_unique<CloseStationPanels>());
    s.push_back(std::make_unique<FlyHelicopters>(/*launch=*/false));
    // A ride under way comes before errands on foot: the thumb steers the vehicle.
    s.push_back(std::make_unique<RideWater>());
    s.push_back(std::make_unique<FlyPlane>());
    // A better weapon he can pay for comes before the next gang fight.
    s.push_back(afoot(std::make_unique<BuyCheapest>(std::vector<BuyCheapest::Source>{weaponShops})));
    // In a gang yard he stays to fight (or gives up); out of one, he goes to one he can win.
    s.push_back(afoot(std::make_unique<FightGangs>()));
    s.push_back(std::make_unique<CloseCityPanel>());
    s.push_back(afoot(std::make_unique<BuyCheapest>(shops())));
    s.push_back(afoot(std::make_unique<Deliver>(false)));
    s.push_back(afoot(std::make_unique<AdoptDog>()));
    s.push_back(afoot(std::make_unique<FollowGuideLine>()));
    s.push_back(std::make_unique<UnlockCar>());
    s.push_back(std::make_unique<ChaseCars>());
    s.push_back(std::make_unique<CloseShopPanels>());
    // A flight now and then, before the street's errands, which never run out.
    s.push_back(std::make_unique<FlyHelicopters>(/*launch=*/true));
    s.push_back(afoot(std::make_unique<StreetLife>()));
    s.push_back(afoot(std::make_unique<Arrest>()));
    s.push_back(afoot(std::make_unique<Deliver>(true)));
    s.push_back(afoot(std::make_unique<WatchForMoney>()));
    return s;
}

}  // namespace bot

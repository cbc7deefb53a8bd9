/*
 * Builds scene objects from JSON descriptions, expanding prefab instances and applying their
 * overrides. add() creates objects and attaches components at once but only records field values,
 * because a reference may name an object that comes later. finish() then resolves and sets those
 * values, runs the component rules and activates what was held back; after a failure, discard()
 * destroys the top objects made so far. The recorded entries point into the caller's JSON, the
 * prefab library's JSON and the origins, so all of these must stay in place from add() to
 * finish().
 */
#include "engine/scene/SceneBuilder.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/PrefabLibrary.hpp"
#include "engine/scene/ReferenceResolver.hpp"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 9> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                         "rotation", "scale", "components", "children"};
constexpr std::array<std::string_view, 12> kInstanceKeys = {"prefab",     "name",          "tag",      "layer",
                                                            "active",     "position",      "rotation", "scale",
                                                            "components", "addComponents", "children", "overrides"};
// An override cannot hold "prefab" or "overrides": an object below the instance can be changed but
// not swapped for another prefab, and all child paths belong in the instance's one "overrides"
// map.
constexpr std::array<std::string_view, 10> kOverrideKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "addComponents", "children"};

// Objects inside one another, counted from a scene root: far more than any scene needs, and few enough
// that everything walking the hierarchy (paths, activation, transforms) stays well inside the stack.
constexpr std::size_t kMaxObjectDepth = 64;
// Prefab instances inside prefab instances (a variant of a variant counts too).
constexpr std::size_t kMaxPrefabNesting = 16;

[[noreturn]] void fail(const Origin& origin, const std::string& objectPath, const std::string& message) {
    throw SceneError(origin.describe() + ": " + clipped(objectPath, 200) + ": " + message);
}

std::string shown(const Json& value) { return preview(value); }

// A name, key or path from the file, quoted for a message.
std::string inQuotes(std::string_view text) { return "'" + clipped(text) + "'"; }

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// Counts the single-character insertions, deletions and replacements that turn a into b, keeping
// one row of the table. diagonal holds the previous row's value one column to the left, which
// row[j - 1] has already overwritten. "lyer" to "layer" gives 1.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// " (did you mean 'x'?)" when one candidate is a likely typo of `name`.
template <class Names>
std::string suggestion(std::string_view name, const Names& candidates) {
    std::string best;
    // One more than the largest distance accepted, as the comparisons below are strict. "postion"
    // has 7 letters, so the limit is 2 and "position" at distance 1 is offered; a name of 16
    // letters allows 4. A tie keeps the earlier candidate.
    std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 4) + 1;
    for (const auto& c : candidates) {
        // The distance is at least the difference in length: most candidates need no comparison.
        std::string_view candidate(c);
        std::size_t longer = std::max(name.size(), candidate.size());
        if (longer - std::min(name.size(), candidate.size()) >= bestDistance) continue;
        std::size_t d = editDistance(name, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = std::string(c);
        }
    }
    return best.empty() ? std::string() : " (did you mean '" + best + "'?)";
}

// `where` gives the object path for the message; it is only worked out when something is wrong.
template <std::size_t N, class Where>
void checkKeys(const Json& desc, const std::array<std::string_view, N>& allowed, const char* what, const Origin& origin,
               const Where& where) {
    for (const auto& item : desc.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) != allowed.end()) continue;
        fail(origin, where(),
             "unknown key " + inQuotes(item.key()) + suggestion(item.key(), allowed) + "; " + what + " has " +
                 joined(allowed));
    }
}

// Names are steps of reference paths, so they cannot hold the characters paths are made of.
template <class Where>
std::string nameFrom(const Json& value, const Origin& origin, const Where& where) {
    if (!value.is_string()) fail(origin, where(), "\"name\" must be a string, got " + shown(value));
    std::string name = value.get<std::string>();
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/#") != std::string::npos)
        fail(origin, where(),
             inQuotes(name) + " cannot be a name (it must be non-empty, not '.' or '..', without '/' or '#')");
    return name;
}

Vec3 vec3From(const Json& value, const char* key, const Origin& origin, const SceneObject& o) {
    bool ok = value.is_array() && value.size() == 3 &&
              std::all_of(value.begin(), value.end(), [](const Json& n) { return floatOf(n).has_value(); });
    if (!ok)
        fail(origin, o.path(), std::string("\"") + key + "\" must be [x, y, z] of numbers a float holds, got " +
                                   shown(value));
    return {*floatOf(value[0]), *floatOf(value[1]), *floatOf(value[2])};
}

const Json& listAt(const Json& desc, const char* key, const Origin& origin, const SceneObject& o) {
    const Json& list = desc.at(key);
    if (!list.is_array()) fail(origin, o.path(), std::string("\"") + key + "\" must be a list, got " + shown(list));
    return list;
}

std::string componentNames(const SceneObject& o) {
    std::string out;
    for (const auto& c : o.components()) out += (out.empty() ? "" : ", ") + std::string(c->typeName());
    return out.empty() ? "none" : out;
}

std::vector<std::string> fieldList(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const FieldInfo& f : type.fields()) names.push_back(f.name);
    return names;
}

std::string unknownField(const TypeInfo& type, const std::string& key) {
    std::string out;
    for (const FieldInfo& f : type.fields()) out += (out.empty() ? "" : ", ") + f.name;
    return type.name() + "." + clipped(key) + ": unknown field" + suggestion(key, fieldList(type)) + " (" +
           (out.empty() ? type.name() + " has no fields" : type.name() + " fields: " + out) + ")";
}

// A path below an instance root, like "Body/Head": no leading '/', no '.' or '..' steps.
bool isPlainPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    // Takes the steps between slashes, so "Body//Head" gives "Body" and then an empty step, which
    // is refused. addInstance() puts "./" in front of an accepted path, and a ".." let through
    // here could lead an override out of its instance.
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t slash = std::min(path.find('/', at), path.size());
        std::string_view step(path.data() + at, slash - at);
        if (step.empty() || step == "." || step == "..") return false;
        at = slash + 1;
    }
    return true;
}

bool isBinding(const FieldInfo& f) {
    return f.kind == FieldKind::Binding || (f.kind == FieldKind::List && f.element == FieldKind::Binding);
}

// Where an object that is not yet created will be, for messages.
std::string slotPath(const SceneObject* parent, const Json& desc) {
    std::string base = parent ? parent->path() : std::string();
    if (desc.is_object()) {
        auto name = desc.find("name");
        if (name != desc.end() && name->is_string()) return base + "/" + clipped(name->get_ref<const std::string&>());
        auto prefab = desc.find("prefab");
        if (prefab != desc.end() && prefab->is_string())
            return base + "/(instance of " + clipped(prefab->get_ref<const std::string&>()) + ")";
    }
    return base + "/(unnamed object)";
}

}  // namespace

// Gives the file and then the files that led to it, nearest first: c included by b, itself
// included by a, reads "c (from b, from a)".
std::string Origin::describe() const {
    std::string out = file;
    if (includedBy) {
        out += " (";
        for (const Origin* o = includedBy; o; o = o->includedBy)
            out += (o == includedBy ? "from " : ", from ") + o->file;
        out += ")";
    }
    return out;
}

SceneBuilder::SceneBuilder(Scene& scene, PrefabLibrary* prefabs, Mode mode)
    : scene_(scene), prefabs_(prefabs), mode_(mode) {}

// The returned reference is stored in assignments and as includedBy of inner origins, so origins_
// must not move its elements as it grows. A null root makes "/" stand for the scene's roots.
const Origin& SceneBuilder::fileOrigin(std::string file, const Origin* includedBy) {
    origins_.push_back(Origin{std::move(file), nullptr, includedBy});
    return origins_.back();
}

SceneObject& SceneBuilder::add(const Json& desc, SceneObject* parent, const Origin& origin) {
    // Marks the next create() as the top of this call, also for a prefab instance, whose root is
    // created further down the recursion. A failure part way leaves the created objects in the
    // scene until discard().
    topNext_ = true;
    try {
        return addObject(desc, parent, origin, nullptr);
    } catch (const nlohmann::json::exception& e) {
        // Every value is checked before it is read; should one slip through, it still names the file.
        fail(origin, slotPath(parent, desc), clipped(e.what(), 200));
    }
}

SceneObject& SceneBuilder::create(const std::string& name, SceneObject* parent, const Origin& origin) {
    // The new object counts as 1 and each ancestor adds 1, so a parent at depth 64 makes 65 and
    // fails. A root has depth 1 and cannot fail here, which is why the message can use parent
    // without a null test.
    std::size_t depth = 1;
    for (const SceneObject* p = parent; p; p = p->parent()) ++depth;
    if (depth > kMaxObjectDepth)
        fail(origin, parent->path() + "/" + name,
             "objects are nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    SceneObject& o = scene_.createObject(name, parent);
    if (topNext_) {
        // The first object an add() creates is the top of everything it creates: discard() destroys it.
        topNext_ = false;
        created_.push_back(&o);
        if (mode_ == Mode::Playing) {
            // Inactive before its first component arrives, so that nothing below wakes during the build.
            o.setActive(false);
            // The entry starts as true, the state wanted when the description has no "active";
            // setActive() changes it if the file says otherwise.
            held_.push_back({&o, true});
        }
    }
    return o;
}

// A held object must stay inactive until finish(), so the wanted state is only recorded in held_.
// The last call wins, which lets an instance override its prefab's "active". Objects that are not
// held, including those below a held top, are switched at once.
void SceneBuilder::setActive(SceneObject& o, bool active) {
    for (Held& h : held_)
        if (h.object == &o) {
            h.active = active;
            return;
        }
    o.setActive(active);
}

// claim is set when this object is the root of a prefab. It carries the name the instance gives,
// which replaces the prefab's own, and the origins whose "/" must stand for this object.
SceneObject& SceneBuilder::addObject(const Json& desc, SceneObject* parent, const Origin& origin, RootClaim* claim) {
    if (!desc.is_object())
        fail(origin, slotPath(parent, desc), "an object description must be a JSON object, got " + shown(desc));
    if (desc.contains("prefab")) return addInstance(desc, parent, origin, claim);
    auto where = [&] { return slotPath(parent, desc); };
    checkKeys(desc, kObjectKeys, "an object", origin, where);

    std::string name;
    if (claim && claim->name) {
        name = *claim->name;
    } else {
        auto it = desc.find("name");
        if (it == desc.end()) fail(origin, where(), "an object needs a \"name\"");
        name = nameFrom(*it, origin, where);
    }
    SceneObject& o = create(name, parent, origin);
    // Has to come before the components are read, because assign() looks at origin.root to decide
    // whether a binding is to be rewritten.
    if (claim)
        for (Origin* claimed : claim->origins) claimed->root = &o;

    applyCommon(o, desc, origin);
    if (desc.contains("components"))
        for (const Json& c : listAt(desc, "components", origin, o)) addComponent(o, c, origin);
    if (desc.contains("children")) addChildren(o, listAt(desc, "children", origin, o), origin);
    return o;
}

SceneObject& SceneBuilder::addInstance(const Json& desc, SceneObject* parent, const Origin& origin, RootClaim* claim) {
    auto where = [&] { return slotPath(parent, desc); };
    checkKeys(desc, kInstanceKeys, "a prefab instance", origin, where);
    const Json& prefabName = desc.at("prefab");
    if (!prefabName.is_string()) fail(origin, where(), "\"prefab\" must be a prefab name, got " + shown(prefabName));
    std::string name;
    // The name from the outermost instance wins, then the one in this description. With neither,
    // rootName stays null and addObject() falls back to the name in the prefab file.
    const std::string* rootName = claim ? claim->name : nullptr;
    if (!rootName && desc.contains("name")) {
        name = nameFrom(desc.at("name"), origin, where);
        rootName = &name;
    }
    if (!prefabs_)
        fail(origin, where(),
             "prefab " + inQuotes(prefabName.get_ref<const std::string&>()) +
                 " cannot be used: no prefab library is installed (installSceneFiles)");
    const PrefabLibrary::Prefab* prefab = nullptr;
    try {
        prefab = &prefabs_->get(prefabName.get<std::string>());
    } catch (const SceneError& e) {
        fail(origin, where(), e.what());
    }
    // expanding_ holds the prefabs now being built, outermost first. If A contains B and B
    // contains A, the second A is found there and the message reads "A -> B -> A". Without this
    // test the recursion would end only at the nesting limit, with no hint of the loop.
    if (std::find(expanding_.begin(), expanding_.end(), prefab->name) != expanding_.end()) {
        std::string chain;
        for (const std::string& p : expanding_) chain += p + " -> ";
        fail(origin, where(), "prefab cycle: " + chain + prefab->name);
    }
    if (expanding_.size() >= kMaxPrefabNesting)
        fail(origin, where(),
             "prefab " + inQuotes(prefab->name) + ": instances are nested more than " +
                 std::to_string(kMaxPrefabNesting) + " prefabs deep");
    expanding_.push_back(prefab->name);

    Origin& inner = origins_.emplace_back(Origin{prefab->file, nullptr, &origin});
    // When the root of prefab A is itself an instance of prefab B, A's origin arrives in claim and
    // B's is added to it. The one object created at the end of the chain then becomes the root of
    // both, so "/" means the same in either file.
    RootClaim innerClaim;
    if (claim) innerClaim.origins = claim->origins;
    innerClaim.origins.push_back(&inner);
    innerClaim.name = rootName;
    // The components of this instance are attached after this point, so their assignments all lie
    // from window on. Overrides search from there for a value to replace and need not look through
    // the entries of earlier objects.
    std::size_t window = assignments_.size();
    SceneObject& root = addObject(prefab->root, parent, inner, &innerClaim);

    // Every override path is looked up before any override renames what it names.
    std::vector<std::pair<SceneObject*, const Json*>> targets;
    if (auto it = desc.find("overrides"); it != desc.end()) {
        if (!it->is_object())
            fail(origin, root.path(), "\"overrides\" must map child paths to overrides, got " + shown(*it));
        // With the instance root as holder, "Body/Head" is looked up as "./Body/Head". The
        // resolver is local because its name index would be out of date once an override renames
        // or adds objects.
        ReferenceResolver finder(scene_);
        finder.setContext(&root, &root);
        for (const auto& item : it->items()) {
            const std::string& path = item.key();
            if (!isPlainPath(path))
                fail(origin, root.path(),
                     "overrides: " + inQuotes(path) + " must be a path below the instance, like \"Body/Head\"");
            ReferenceResolver::Result found = finder.lookup("./" + path);
            if (!found.object) fail(origin, root.path(), "overrides: " + found.error);
            if (!item.value().is_object())
                fail(origin, found.object->path(), "an override must be a JSON object, got " + shown(item.value()));
            checkKeys(item.value(), kOverrideKeys, "an override", origin, [&] { return found.object->path(); });
            targets.emplace_back(found.object, &item.value());
        }
    }
    // The instance's own keys go first, then the entries of "overrides". Children added here come
    // after the lookup above, so "overrides" cannot reach them. Inner instances applied their
    // overrides while the root was being built, so the outermost value is the last and wins.
    applyOverride(root, desc, origin, window, true);
    for (auto& [target, override] : targets) applyOverride(*target, *override, origin, window, false);
    expanding_.pop_back();
    return root;
}

void SceneBuilder::applyOverride(SceneObject& target, const Json& desc, const Origin& origin, std::size_t window,
                                 bool isRoot) {
    if (!isRoot && desc.contains("name"))
        target.setName(nameFrom(desc.at("name"), origin, [&] { return target.path(); }));
    applyCommon(target, desc, origin);
    // Merging comes before adding, so "Light[1]" counts the components the target already had and
    // not those this same override adds.
    if (desc.contains("components"))
        for (const Json& c : listAt(desc, "components", origin, target)) mergeComponent(target, c, origin, window);
    if (desc.contains("addComponents"))
        for (const Json& c : listAt(desc, "addComponents", origin, target)) addComponent(target, c, origin);
    if (desc.contains("children")) addChildren(target, listAt(desc, "children", origin, target), origin);
}

void SceneBuilder::addChildren(SceneObject& o, const Json& list, const Origin& origin) {
    for (const Json& child : list) addObject(child, &o, origin, nullptr);
}

// A missing key leaves the object as it is, so the same code serves new objects and overrides.
// "active" goes through the builder's setActive(), because calling the object's own would wake a
// held top before its fields are set.
void SceneBuilder::applyCommon(SceneObject& o, const Json& desc, const Origin& origin) {
    if (auto it = desc.find("tag"); it != desc.end()) {
        if (!it->is_string()) fail(origin, o.path(), "\"tag\" must be a string, got " + shown(*it));
        o.setTag(it->get<std::string>());
    }
    if (auto it = desc.find("layer"); it != desc.end()) o.setLayer(layerOf(*it, origin, o));
    if (auto it = desc.find("active"); it != desc.end()) {
        if (!it->is_boolean()) fail(origin, o.path(), "\"active\" must be true or false, got " + shown(*it));
        setActive(o, it->get<bool>());
    }
    if (auto it = desc.find("position"); it != desc.end()) o.setLocalPosition(vec3From(*it, "position", origin, o));
    if (auto it = desc.find("rotation"); it != desc.end()) o.setLocalEulerAngles(vec3From(*it, "rotation", origin, o));
    if (auto it = desc.find("scale"); it != desc.end()) o.setLocalScale(vec3From(*it, "scale", origin, o));
}

int SceneBuilder::layerOf(const Json& value, const Origin& origin, const SceneObject& o) {
    // Only JSON integers count as numbers here: 3.0 is a float, is not a string either, and ends
    // in the error below.
    if (value.is_number_integer()) {
        std::optional<std::int32_t> n = int32Of(value);
        if (!n || *n < 0 || *n > 31) fail(origin, o.path(), "layer " + shown(value) + " is outside 0..31");
        return *n;
    }
    if (!value.is_string()) fail(origin, o.path(), "\"layer\" must be a number or a layer name, got " + shown(value));
    // Filled when the first layer name is met and then reused, so a later change to the settings
    // is not seen here. If the list is missing, or is neither a list nor an object, the map stays
    // empty and any layer name is refused.
    if (!layers_) {
        // settings.physics.layers: a list of names (a name's position is its number, null for unnamed)
        // or an object from name to number.
        layers_.emplace();
        const Json& settings = scene_.settings();
        const Json* list = nullptr;
        if (auto p = settings.find("physics"); p != settings.end() && p->is_object())
            if (auto l = p->find("layers"); l != p->end()) list = &*l;
        if (list && list->is_array()) {
            // ["Default", null, "Car"] gives Default 0 and Car 2, as an unnamed place still uses
            // up its number. Entries after the 32nd are ignored, and a repeated name keeps its
            // first number.
            for (std::size_t i = 0; i < list->size() && i < 32; ++i)
                if ((*list)[i].is_string()) layers_->emplace((*list)[i].get<std::string>(), static_cast<int>(i));
        } else if (list && list->is_object()) {
            for (const auto& item : list->items())
                if (std::optional<std::int32_t> n = int32Of(item.value()); n && *n >= 0 && *n <= 31)
                    layers_->emplace(item.key(), *n);
        }
    }
    std::string name = value.get<std::string>();
    auto it = layers_->find(name);
    if (it == layers_->end()) {
        std::vector<std::string> known;
        for (const auto& [n, _] : *layers_) known.push_back(n);
        std::sort(known.begin(), known.end());
        std::string list;
        for (const std::string& n : known) list += (list.empty() ? "" : ", ") + n;
        fail(origin, o.path(),
             "layer " + inQuotes(name) + " is not listed in settings.physics.layers" + suggestion(name, known) +
                 " (listed: " + (list.empty() ? "none" : list) + ")");
    }
    return it->second;
}

void SceneBuilder::addComponent(SceneObject& o, const Json& desc, const Origin& origin) {
    if (!desc.is_object()) fail(origin, o.path(), "a component must be a JSON object, got " + shown(desc));
    auto typeIt = desc.find("type");
    if (typeIt == desc.end() || !typeIt->is_string()) fail(origin, o.path(), "a component needs a \"type\" name");
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeRegistry& types = scene_.engine().types();
    const TypeInfo* type = types.find(typeName);
    if (!type) {
        std::vector<std::string> known;
        for (const TypeInfo* t : types.all()) known.push_back(t->name());
        fail(origin, o.path(), "unknown component type " + inQuotes(typeName) + suggestion(typeName, known));
    }
    Component& c = o.attach(type->create());
    // The rules run in finish(), after the fields are set; run here, they would judge a component
    // that still has its defaults. Types without rules are left out.
    if (!type->checks().empty()) checked_.push_back({&c, &origin});
    std::size_t window = assignments_.size();
    applyFields(o, c, *type, typeName, desc, origin, window);
}

void SceneBuilder::mergeComponent(SceneObject& o, const Json& desc, const Origin& origin, std::size_t window) {
    if (!desc.is_object()) fail(origin, o.path(), "a component override must be a JSON object, got " + shown(desc));
    auto typeIt = desc.find("type");
    if (typeIt == desc.end() || !typeIt->is_string())
        fail(origin, o.path(), "a component override needs a \"type\" name");
    // "Type" or "Type[n]", the n-th component of that type on the object, counting from 0.
    std::string typeName = typeIt->get<std::string>();
    std::optional<std::size_t> nth;
    // "Light[1]" gives the digits "1" and leaves "Light" as the type. Without the closing bracket,
    // as in "Light[1", the whole text is looked for as a type name. An empty name does not reach
    // back(), since find() fails first.
    if (std::size_t open = typeName.find('['); open != std::string::npos && typeName.back() == ']') {
        std::string digits = typeName.substr(open + 1, typeName.size() - open - 2);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            fail(origin, o.path(),
                 inQuotes(typeName) + " must be a type name, or a type name and an index like \"Light[1]\"");
        std::size_t n = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // An index too big to read is past any object's components all the same.
        nth = ec == std::errc() ? n : std::numeric_limits<std::size_t>::max();
        typeName.resize(open);
    }
    std::vector<Component*> matches;
    for (const auto& c : o.components())
        if (c->typeName() == typeName) matches.push_back(c.get());
    if (matches.empty())
        fail(origin, o.path(),
             clipped(typeName) + ": no such component to override (it has: " + componentNames(o) +
                 "); list new components under \"addComponents\"");
    if (!nth && matches.size() > 1)
        fail(origin, o.path(),
             typeName + ": " + std::to_string(matches.size()) + " components of this type; say which, like \"" +
                 typeName + "[1]\"");
    // The message takes the index from the file's own text, because nth holds the largest size_t
    // when the number was too big to read. For "Light[5]" the text after "Light[" is "5]", which
    // brings its own closing bracket.
    if (nth && *nth >= matches.size())
        fail(origin, o.path(),
             typeName + "[" + clipped(typeIt->get_ref<const std::string&>().substr(typeName.size() + 1), 24) +
                 ": it has only " + std::to_string(matches.size()) +
                 " component(s) of this type");
    Component& c = *matches[nth.value_or(0)];
    applyFields(o, c, *c.typeInfo(), typeName, desc, origin, window);
}

// The keys of one component entry: "enabled" and the type's fields ("type" names the component).
void SceneBuilder::applyFields(SceneObject& o, Component& c, const TypeInfo& type, const std::string& typeName,
                               const Json& desc, const Origin& origin, std::size_t window) {
    for (const auto& item : desc.items()) {
        const std::string& key = item.key();
        if (key == "type") continue;
        if (key == "enabled") {
            if (!item.value().is_boolean())
                fail(origin, o.path(), typeName + ".enabled: must be true or false, got " + shown(item.value()));
            c.setEnabled(item.value().get<bool>());
            continue;
        }
        const FieldInfo* field = type.field(key);
        if (!field) fail(origin, o.path(), unknownField(type, key));
        assign(c, *field, item.value(), origin, window);
    }
}

void SceneBuilder::assign(Component& c, const FieldInfo& field, const Json& value, const Origin& origin,
                          std::size_t window) {
    // Only bindings from an origin with a root are rewritten. Other values keep a "/" as written,
    // and finish() resolves it against the root of the origin recorded with them.
    const Json* stored = origin.root && isBinding(field) ? &relativeBinding(c, field, value, origin) : &value;
    for (std::size_t i = window; i < assignments_.size(); ++i) {
        Assignment& a = assignments_[i];
        // A later value takes the place of the earlier one, so a field given 2 by the prefab and 5
        // by the instance is set once, to 5. The origin changes with it, since it decides what "/"
        // means and which file an error names. Fields are compared by address, so a component's
        // typeInfo() and the registry must give the same FieldInfo objects.
        if (a.component == &c && a.field == &field) {
            a.value = stored;
            a.origin = &origin;
            return;
        }
    }
    assignments_.push_back({&c, &field, stored, &origin});
}

// A binding keeps its text for messages and copies; inside a prefab "/" means the prefab root, which
// no longer holds once the instance is part of a scene, so the text is made relative to the holder.
const Json& SceneBuilder::relativeBinding(const Component& c, const FieldInfo& field, const Json& value,
                                          const Origin& origin) {
    // Counts the levels from the holder up to the prefab root. A holder two levels down has depth
    // 2 and gets "../..", so "/Body#x" becomes "../../Body#x"; on the root itself it becomes
    // "./Body#x".
    int depth = 0;
    const SceneObject* at = &c.object();
    for (; at && at != origin.root; at = at->parent()) ++depth;
    if (!at) return value;
    std::string up = depth == 0 ? "." : "..";
    for (int i = 1; i < depth; ++i) up += "/..";
    auto rewrite = [&](const Json& v) {
        if (!v.is_string()) return v;
        const std::string& text = v.get_ref<const std::string&>();
        if (text.empty() || text.front() != '/') return v;
        // "/" and "/#x" name the root itself, so their slash is dropped: at depth 2 they become
        // "../.." and "../..#x".
        bool bare = text.size() == 1 || text[1] == '#';
        return Json(up + (bare ? text.substr(1) : text));
    };
    Json out;
    if (field.kind == FieldKind::List && value.is_array()) {
        out = Json::array();
        for (const Json& item : value) out.push_back(rewrite(item));
    } else {
        out = rewrite(value);
    }
    // The assignment keeps a pointer to this copy, so rewritten_ must hold it in place until
    // finish() has used it.
    return rewritten_.emplace_back(std::move(out));
}

void SceneBuilder::finish() {
    // One resolver serves the whole list, and its name index with it, so setting a field must not
    // rename, move or create objects.
    ReferenceResolver resolver(scene_);
    for (const Assignment& a : assignments_) {
        SceneObject& holder = a.component->object();
        resolver.setContext(&holder, a.origin->root);
        try {
            a.field->set(*a.component, *a.value, resolver);
        } catch (const FieldError& e) {
            fail(*a.origin, holder.path(),
                 std::string(a.component->typeName()) + "." + a.field->name + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
            fail(*a.origin, holder.path(),
                 std::string(a.component->typeName()) + "." + a.field->name + ": " + clipped(e.what(), 200));
        }
    }
    // A failure in the loop above or in the rules below throws while created_ is still filled, so
    // discard() can then remove the half-built objects.
    assignments_.clear();
    // The rules over whole components see every value, set here or left at its default.
    for (const Checked& k : checked_)
        for (const auto& rule : k.component->typeInfo()->checks())
            if (std::string broken = rule(*k.component); !broken.empty())
                fail(*k.origin, k.component->object().path(), std::string(k.component->typeName()) + ": " + broken);
    checked_.clear();
    // Both lists are emptied before anything is activated. A discard() called after this point
    // destroys nothing, and a setActive() on this builder during activation finds no held object
    // and acts at once.
    std::vector<Held> held = std::move(held_);
    held_.clear();
    created_.clear();
    for (const Held& h : held)
        if (h.active) h.object->setActive(true);
}

void SceneBuilder::discard() {
    // Later objects go first, since one may sit below an object from an earlier add(). The
    // destroyed() test skips those already gone, so none is destroyed twice.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
        if (!(*it)->destroyed()) scene_.destroy(**it);
    created_.clear();
    held_.clear();
    // These entries point at components of the objects just destroyed, so a later finish() must
    // not find them.
    assignments_.clear();
    checked_.clear();
}

}  // namespace engine

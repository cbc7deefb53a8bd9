/*
 * Copies an object tree in two stages: first the objects with their components attached, then the
 * field values, carried as JSON through the type registry. Copier records each original with its
 * copy, so that a reference into the tree can be turned to the copy. References travel as path
 * text, and a path shared by several objects is made unique with scratch names for a while. A
 * PinnedResolver then hands the worked-out target to the field's setter. The copy's root stays
 * inactive until its fields are set and the real names are back.
 */
#include "engine/scene/Clone.hpp"

#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/ReferenceResolver.hpp"

namespace engine {

namespace {

using Json = nlohmann::json;

// Marks names given for the length of one copy; no content name contains it.
constexpr char kScratch = '\x1f';

// Messages written while scratch names are given out must show the real names.
std::string withoutScratch(std::string text) {
    // Cuts each marker together with the digits after it: "Gun", marker, "12" becomes "Gun". The
    // copy's root has a marker without digits, and that goes too. The search resumes at the same
    // position because the text has closed up there.
    for (std::size_t at = text.find(kScratch); at != std::string::npos; at = text.find(kScratch, at)) {
        std::size_t end = at + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        text.erase(at, end - at);
    }
    return text;
}

bool isReference(FieldKind k) { return k == FieldKind::Object || k == FieldKind::Component; }

// Hands out the targets worked out for one value, whatever the path text says.
class PinnedResolver : public RefResolver {
public:
    std::unordered_map<std::string, SceneObject*> targets;
    SceneObject* resolveObject(const std::string& path) override {
        auto it = targets.find(path);
        // copyFields catches this and reports it as a SceneError that names the field.
        if (it == targets.end()) throw FieldError("no target worked out for '" + path + "'");
        return it->second;
    }
};

// Gives objects scratch names while the copy is made and puts the real ones back afterwards.
class ScratchNames {
public:
    ScratchNames() = default;
    ScratchNames(const ScratchNames&) = delete;
    ScratchNames& operator=(const ScratchNames&) = delete;
    // Covers a copy that ends without an explicit restore; after one the list is empty and this
    // does nothing.
    ~ScratchNames() { restore(); }

    void rename(SceneObject& o) {
        saved_.emplace_back(&o, o.name());
        // The list has already grown by one, so the first object gets 1, the next 2, and no number
        // repeats within a copy.
        o.setName(o.name() + kScratch + std::to_string(saved_.size()));
    }
    void restore() {
        // Runs backwards so that an object renamed twice ends with the name saved first, which is
        // its real one.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) it->first->setName(std::move(it->second));
        saved_.clear();
    }

private:
    std::vector<std::pair<SceneObject*, std::string>> saved_;
};

// The path from `from` to `to` through their nearest common ancestor: ".", "./A/B", "../..", "../C".
std::string relativePath(const SceneObject& from, const SceneObject& to) {
    std::unordered_set<const SceneObject*> above;
    for (const SceneObject* o = &to; o; o = o->parent()) above.insert(o);
    int ups = 0;
    const SceneObject* common = &from;
    // Climbs from `from` until it meets `to` or one of its ancestors. From Car/Body to Car/Door
    // that is one step, to Car, which gives "../Door". Both objects must share a root;
    // copyBindings ensures this by calling it just for two objects of the copy.
    while (common && !above.contains(common)) {
        common = common->parent();
        ++ups;
    }
    std::vector<const SceneObject*> down;
    for (const SceneObject* o = &to; o != common; o = o->parent()) down.push_back(o);
    std::string out = ups == 0 ? "." : "..";
    for (int i = 1; i < ups; ++i) out += "/..";
    for (auto it = down.rbegin(); it != down.rend(); ++it) out += "/" + (*it)->name();
    return out;
}

// Serves a single copy: run fills copyOf_ and components_ and does not reset them, so clone makes
// a new Copier each time.
class Copier {
public:
    Copier(SceneObject& original, SceneObject* parent)
        : original_(original), scene_(original.scene()), parent_(parent), prefix_("clone of " + original.path()) {}

    SceneObject& run() {
        // The whole tree is listed before anything is created. `parent` may lie inside the
        // original, and walking the children later would then meet the copy itself. The order is
        // parents first, so copyOf_.at finds the parent's copy for each child.
        std::vector<SceneObject*> sources{&original_};
        for (std::size_t i = 0; i < sources.size(); ++i)
            for (SceneObject* child : sources[i]->children()) sources.push_back(child);

        // A scratch name keeps the copy from making paths through the original ambiguous meanwhile.
        SceneObject& root = scene_.createObject(original_.name() + kScratch, parent_);
        // Keeps the components attached below from waking before their fields are set.
        root.setActive(false);
        try {
            copyOf_[&original_] = &root;
            for (SceneObject* s : sources) {
                SceneObject& c = s == &original_ ? root : scene_.createObject(s->name(), copyOf_.at(s->parent()));
                copyOf_[s] = &c;
                c.setTag(s->tag());
                c.setLayer(s->layer());
                c.setLocalPosition(s->localPosition());
                c.setLocalRotation(s->localRotation());
                c.setLocalScale(s->localScale());
                // A child can take its own flag now because the root above it is inactive; the
                // root's flag waits until the end.
                if (s != &original_) c.setActive(s->activeSelf());
                // Fields wait until the loop is over, since a reference may point at an object or
                // component that is created later.
                copyComponents(*s, c);
            }
            // Bindings keep their text, so they are read before any scratch name changes a path.
            for (auto& [from, to] : components_) copyFields(*from, *to, false);
            for (auto& [from, to] : components_) copyFields(*from, *to, true);
        } catch (...) {
            names_.restore();
            scene_.destroy(root);
            throw;
        }
        // Activating the root may run awake and onEnable, so the real names return first and that
        // code sees the proper paths.
        names_.restore();
        root.setName(original_.name());
        root.setActive(original_.activeSelf());
        return root;
    }

private:
    // The message is joined straight to the type name, so callers begin it with ": " or with "."
    // and the field's name.
    [[noreturn]] void fail(const Component& c, const std::string& message) const {
        throw SceneError(
            withoutScratch(prefix_ + ": " + c.object().path() + ": " + std::string(c.typeName()) + message));
    }

    void copyComponents(const SceneObject& from, SceneObject& to) {
        for (const auto& c : from.components()) {
            // A destroyed component can still be in the list and must not come back to life in the
            // copy.
            if (c->destroyed()) continue;
            const TypeInfo* type = c->typeInfo();
            if (!type) fail(*c, ": only components of registered types can be copied");
            std::unique_ptr<Component> made = type->create();
            made->setEnabled(c->enabled());
            components_.emplace_back(c.get(), &to.attach(std::move(made)));
        }
    }

    // An object outside the copied tree is returned unchanged, so references to it keep their
    // target.
    SceneObject* remap(SceneObject* o) const {
        auto it = copyOf_.find(o);
        return it == copyOf_.end() ? o : it->second;
    }

    struct Found {
        ReferenceResolver::Result result;
        // Where the result comes from; copyReferences needs it to reach the right roots when the
        // ambiguous name is a root's.
        Scene* scene;
    };
    // Looks in the original's scene first, then in the engine's other scene (objects kept across loads).
    Found find(const std::string& path, const SceneObject* holder) const {
        ReferenceResolver here(scene_);
        here.setContext(holder, nullptr);
        Found f{here.lookup(path), &scene_};
        // Another scene is tried just for a path that starts with "/" and was not found here. An
        // ambiguous result stops the search too, so that the caller can deal with it.
        if (f.result.object || f.result.ambiguous || path.empty() || path.front() != '/') return f;
        SceneManager& scenes = scene_.engine().scenes();
        for (Scene* other : {&scenes.active(), &scenes.persistent()}) {
            if (other == &scene_) continue;
            Found there{ReferenceResolver(*other).lookup(path), other};
            if (there.result.object || there.result.ambiguous) return there;
        }
        // Nothing turned up elsewhere, so the error from the original's own scene is the one
        // reported.
        return f;
    }

    void copyFields(const Component& from, Component& to, bool references) {
        for (const FieldInfo& f : from.typeInfo()->fields()) {
            // A list is sorted by its element kind, so a list of references waits for the second
            // pass like a single one.
            FieldKind kind = f.kind == FieldKind::List ? f.element : f.kind;
            if (isReference(kind) != references) continue;
            try {
                if (isReference(kind))
                    copyReferences(from, to, f);
                else if (kind == FieldKind::Binding)
                    copyBindings(from, to, f);
                else
                    f.set(to, f.get(from), pinned_);
            } catch (const FieldError& e) {
                fail(from, "." + f.name + ": " + e.what());
            }
        }
    }

    // Object and component references read back as absolute paths. A path that several objects share
    // is made unique by scratch names on those siblings and read again.
    void copyReferences(const Component& from, Component& to, const FieldInfo& f) {
        // Repeats until no path is ambiguous. With two objects named "Gun" under "/Car", the first
        // round reads "/Car/Gun" and renames both; the second reads a path ending in the scratch
        // name of the one meant. Numbered names are unique, so each round removes one clash.
        for (;;) {
            Json value = f.get(from);
            PinnedResolver pins;
            bool renamed = false;
            auto pin = [&](Json& item) {
                // After a rename the paths already read may be out of date, so the remaining items
                // are left for the next round. Items that are not strings hold no path and pass
                // through as they are.
                if (!item.is_string() || renamed) return;
                std::string path = item.get<std::string>();
                // Pins are keyed by the object part, before "#"; a path without "#" is kept whole.
                // The item itself keeps its full text.
                path = path.substr(0, path.find('#'));
                auto [r, in] = find(path, nullptr);
                if (r.ambiguous) {
                    const auto& siblings = r.ambiguousParent ? r.ambiguousParent->children() : in->roots();
                    // Works on a copy of the list, so the loop does not depend on what renaming
                    // does to the scene's own.
                    for (SceneObject* s : std::vector<SceneObject*>(siblings))
                        if (s->name() == r.ambiguousName) names_.rename(*s);
                    renamed = true;
                } else if (!r.object) {
                    log::warning(withoutScratch(prefix_ + ": " + from.object().path() + ": " +
                                                std::string(from.typeName()) + "." + f.name + ": " + r.error +
                                                "; the copy's reference is left empty"));
                    item = nullptr;
                } else {
                    // The text still names the original; the pin is what leads the setter to the
                    // copy.
                    pins.targets[path] = remap(r.object);
                }
            };
            if (value.is_array())
                for (Json& item : value) pin(item);
            else
                pin(value);
            if (renamed) continue;
            f.set(to, value, pins);
            return;
        }
    }

    // A binding's text is as it was written; the copy's text is made to describe its own target. One
    // that is unset, or whose target is gone, cannot be written back: the copy's stays unset.
    void copyBindings(const Component& from, Component& to, const FieldInfo& f) {
        Json value = f.get(from);
        PinnedResolver pins;
        std::string missing;
        auto pin = [&](Json& item) {
            const std::string text = item.is_string() ? item.get<std::string>() : std::string();
            std::size_t hash = text.find('#');
            if (hash == std::string::npos) {
                missing = "an unset binding";
                return false;
            }
            // The holder is passed because a binding may be written relative to its own object.
            ReferenceResolver::Result r = find(text.substr(0, hash), &from.object()).result;
            if (r.ambiguous) fail(from, "." + f.name + ": " + r.error);
            if (!r.object) {
                missing = r.error;
                return false;
            }
            SceneObject* target = remap(r.object);
            // Within the copy a relative path is used, as an absolute one would contain the root's
            // scratch name. If Car is copied and its Body binds "/Car/Door", the copy's Body gets
            // "../Door", with the text from "#" onwards unchanged.
            std::string path = target != r.object ? relativePath(to.object(), *target) : target->path();
            pins.targets[path] = target;
            item = path + text.substr(hash);
            return true;
        };
        // In the loop below, pin stands left of && so that each item is examined even after one
        // has failed, and an ambiguous path further on still throws.
        bool complete = true;
        if (value.is_array())
            for (Json& item : value) complete = pin(item) && complete;
        else
            complete = pin(value);
        // One failed item leaves the whole list unset. A single binding that was empty in the
        // original loses nothing, so it gives no warning.
        if (complete)
            f.set(to, value, pins);
        else if (value.is_array() || (value.is_string() && !value.get_ref<const std::string&>().empty()))
            log::warning(withoutScratch(prefix_ + ": " + from.object().path() + ": " + std::string(from.typeName()) +
                                        "." + f.name + ": " + missing + "; the copy's binding is left unset"));
    }

    SceneObject& original_;
    Scene& scene_;
    SceneObject* parent_;
    std::string prefix_;
    std::unordered_map<const SceneObject*, SceneObject*> copyOf_;
    std::vector<std::pair<const Component*, Component*>> components_;
    ScratchNames names_;
    // Has no targets: plain fields hold no references, and one that asked for an object would fail
    // with a FieldError.
    PinnedResolver pinned_;
};

}  // namespace

SceneObject& clone(SceneObject& original, SceneObject* parent) {
    if (original.destroyed()) throw SceneError("clone of " + original.path() + ": the object is destroyed");
    // The copy is created in the original's scene, so a parent from elsewhere is refused before
    // anything is built.
    if (parent && (&parent->scene() != &original.scene() || parent->destroyed()))
        throw SceneError("clone of " + original.path() + ": the parent " + parent->path() +
                         " is not a live object of the same scene");
    return Copier(original, parent).run();
}

}  // namespace engine

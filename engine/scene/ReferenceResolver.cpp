/*
 * Walks a reference path one step at a time, from the prefab root, the scene's roots or the holder
 * given to setContext(), down to a single object. lookup() reports a failure in its Result, while
 * resolveObject() turns the same failure into a FieldError. Named steps go through childNamed(),
 * which counts the matches, so a name shared by siblings is an error and not a silent choice of
 * the first. Long child lists are indexed by name, so hierarchyChanged() must be called after
 * objects change and before the next lookup.
 */
#include "engine/scene/ReferenceResolver.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace {

// Below this many children a scan is cheaper than building an index.
constexpr std::size_t kIndexFrom = 16;

}  // namespace

ReferenceResolver::Entry ReferenceResolver::childNamed(const SceneObject* parent, std::string_view name) const {
    const std::vector<SceneObject*>& list = parent ? parent->children() : scene_.roots();
    if (list.size() < kIndexFrom) {
        Entry e;
        for (SceneObject* o : list)
            if (o->name() == name && e.count++ == 0) e.first = o;
        return e;
    }
    // The index of a parent is filled once, at its first lookup. Its keys are views of the
    // objects' names, so after a rename they no longer hold until hierarchyChanged() drops them.
    auto [it, fresh] = index_.try_emplace(parent);
    if (fresh)
        for (SceneObject* o : list) {
            Entry& e = it->second[o->name()];
            if (e.count++ == 0) e.first = o;
        }
    auto found = it->second.find(name);
    return found == it->second.end() ? Entry{} : found->second;
}

ReferenceResolver::Result ReferenceResolver::lookup(std::string_view path) const {
    Result r;
    auto quoted = [&] { return "'" + clipped(path, 120) + "'"; };
    if (path.empty()) {
        r.error = "an empty reference (write null for none)";
        return r;
    }
    const SceneObject* at = nullptr;  // null with atRoots: the level of the scene's roots
    bool atRoots = false;
    std::string_view rest = path;
    if (path.front() == '/') {
        at = root_;
        atRoots = root_ == nullptr;
        rest.remove_prefix(1);
        if (rest.empty() && atRoots) {
            r.error = "'/' is the scene, not an object";
            return r;
        }
    } else if (path.front() == '.') {
        at = holder_;
        if (!at) {
            r.error = quoted() + " is relative, but nothing holds it";
            return r;
        }
    } else {
        r.error = quoted() + " must start with '/' (from the " + std::string(root_ ? "prefab root" : "scene root") +
                  ") or with './' or '../' (from the object holding the component)";
        return r;
    }
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // The second test catches a trailing slash: "/A/" leaves "A/", whose step "A" is followed
        // by a slash and then by nothing.
        if (step.empty() || (slash != std::string_view::npos && rest.empty())) {
            r.error = quoted() + " has an empty step";
            return r;
        }
        if (step == ".") continue;
        if (step == "..") {
            if (atRoots) {
                r.error = quoted() + " goes above the scene's roots";
                return r;
            }
            // A root has no parent, so ".." from it leads to the level of the roots: "../B" held
            // by the root A finds the root B. One more ".." from there is the error above.
            at = at->parent();
            atRoots = at == nullptr;
            continue;
        }
        Entry e = childNamed(atRoots ? nullptr : at, step);
        auto where = [&] { return atRoots ? std::string("the scene") : clipped(at->path(), 120); };
        if (e.count == 0) {
            r.error = "no object at " + quoted() + ": " + where() + " has no " + (atRoots ? "root" : "child") +
                      " named '" + clipped(step) + "'";
            return r;
        }
        if (e.count > 1) {
            r.error = quoted() + " is ambiguous: " + where() + " has " + std::to_string(e.count) + " " +
                      (atRoots ? "roots" : "children") + " named '" + clipped(step) + "'";
            r.ambiguous = true;
            r.ambiguousParent = atRoots ? nullptr : at;
            r.ambiguousName = std::string(step);
            return r;
        }
        at = e.first;
        atRoots = false;
    }
    if (atRoots) {
        r.error = quoted() + " is the scene, not an object";
        return r;
    }
    r.object = const_cast<SceneObject*>(at);
    return r;
}

SceneObject* ReferenceResolver::resolveObject(const std::string& path) {
    Result r = lookup(path);
    if (!r.object) throw FieldError(r.error);
    return r.object;
}

}  // namespace engine

/*
 * Turns a controller name into a parsed controller and keeps the outcome, good or bad. Loading
 * consults the successes, then the remembered failures, and only then the disk; find wraps that
 * for callers who prefer testing a pointer, and add puts parsed text into the same map that load
 * reads. No method here removes or replaces an entry, so returned references last as long as the
 * library.
 */
#include "engine/animation/AnimatorLibrary.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/JsonText.hpp"

namespace engine {

namespace {

// Names come from scene files; a path would let a scene read files outside the animators folder.
bool plainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name != "." && name != "..";
}

}  // namespace

AnimatorLibrary::AnimatorLibrary(std::filesystem::path folder, const TypeRegistry* types)
    : folder_(std::move(folder)), types_(types) {}

const AnimatorController& AnimatorLibrary::load(std::string_view name) {
    // Successes come before failures, so a name that once failed to load and was later supplied
    // through add resolves to the added controller.
    if (auto it = loaded_.find(name); it != loaded_.end()) return *it->second;
    if (auto it = failed_.find(name); it != failed_.end()) throw ControllerError(it->second);

    std::filesystem::path file = folder_ / (std::string(name) + ".json");
    try {
        // Thrown inside the try so that a rejected name is remembered like other failures; "a/b"
        // stops here before any file is opened.
        if (!plainName(name)) throw ControllerError("controller name '" + clipped(name) + "' is not a plain name");
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw ControllerError(clipped(file.string(), 200) + ": cannot be read (no controller called '" + clipped(name) + "')");
        std::ostringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        auto controller = std::make_unique<AnimatorController>(
            AnimatorController::parse(std::string_view(text), std::string(name), file.string(), types_));
        return *loaded_.emplace(std::string(name), std::move(controller)).first->second;
    } catch (const ControllerError& e) {
        failed_.emplace(std::string(name), e.what());
        throw;
    }
}

const AnimatorController* AnimatorLibrary::find(std::string_view name, std::string* error) {
    try {
        return &load(name);
    } catch (const ControllerError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

const AnimatorController& AnimatorLibrary::add(std::string name, std::string_view jsonText) {
    if (loaded_.contains(name)) throw ControllerError("controller '" + clipped(name) + "' exists already");
    // Parsed before the map is touched: bad text throws and leaves the name free, and unlike in
    // load the failure is not remembered.
    auto controller = std::make_unique<AnimatorController>(
        AnimatorController::parse(jsonText, name, "controller '" + name + "'", types_));
    return *loaded_.emplace(std::move(name), std::move(controller)).first->second;
}

}  // namespace engine

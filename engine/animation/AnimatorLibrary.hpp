// The controller assets of the game, read from content/animators/<name>.json on first use and kept for
// the whole run, so that a figure spawned mid-game costs no file read and every Animator of one kind
// shares one controller.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.hpp"

namespace engine {

class TypeRegistry;

class AnimatorLibrary {
public:
    // `types` (may be null) checks clip events against the registered operations; it must outlive this.
    AnimatorLibrary(std::filesystem::path folder, const TypeRegistry* types);

    // The controller called `name`, loaded on first use. Throws ControllerError naming the file and the
    // problem; a failed load is remembered and reported again without reading the file twice.
    const AnimatorController& load(std::string_view name);
    // As load, but returns null and puts the message into `error` when given.
    const AnimatorController* find(std::string_view name, std::string* error = nullptr);
    // Adds a controller written in code or a test under `name`; throws ControllerError if it is bad or
    // the name is taken.
    const AnimatorController& add(std::string name, std::string_view jsonText);

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    const TypeRegistry* types_;
    // Node-based maps: Animators keep pointers to the controllers.
    std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> loaded_;
    std::map<std::string, std::string, std::less<>> failed_;
};

}  // namespace engine

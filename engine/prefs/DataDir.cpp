#include "engine/prefs/DataDir.hpp"

#include <cstdlib>
#include <stdexcept>

#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace {

std::filesystem::path absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::filesystem::path path(value);
    // The XDG rules say relative values are invalid; honouring one would scatter saves per working folder.
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path defaultDataDir() {
    if (auto xdg = absoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "precinct";
    auto home = absoluteEnv("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
            home = entry->pw_dir;
    }
    if (home.empty() || !home.is_absolute())
        throw std::runtime_error("cannot find a folder for saves: HOME is not set; pass a data folder explicitly");
    return home / ".local" / "share" / "precinct";
}

}  // namespace engine

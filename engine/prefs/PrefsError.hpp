// The error thrown when a preference file cannot be used; it names the file and says why.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class PrefsError : public std::runtime_error {
public:
    // what() reads "<path>: <reason>", ready to show to the player as it is. `badFile`: the file itself
    // is damaged or foreign, so that moving it aside (PrefsOpenMode::MoveAsideBadFile) would help.
    PrefsError(std::filesystem::path file, std::string reason, bool badFile = false);

    const std::filesystem::path& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    bool badFile() const { return badFile_; }

private:
    std::filesystem::path path_;
    std::string reason_;
    bool badFile_;
};

}  // namespace engine

// The error thrown when a preference file cannot be used; it names the file and says why.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class PrefsError : public std::runtime_error {
public:
    // what() reads "<path>: <reason>", ready to show to the player as it is.
    PrefsError(std::filesystem::path file, std::string reason);

    const std::filesystem::path& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::filesystem::path path_;
    std::string reason_;
};

}  // namespace engine

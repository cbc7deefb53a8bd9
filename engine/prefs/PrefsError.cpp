/*
 * Builds the exception's text and keeps its parts.
 */
#include "engine/prefs/PrefsError.hpp"

#include <utility>

namespace engine {

// The base reads both arguments before the members move from them.
PrefsError::PrefsError(std::filesystem::path file, std::string reason, bool badFile)
    : std::runtime_error(file.string() + ": " + reason),
      path_(std::move(file)),
      reason_(std::move(reason)),
      badFile_(badFile) {}

}  // namespace engine

// Replaces every configured secret value inside a text with its redacted name; the JSON-lines writers
// pass each line through it, because careless code may copy a key into an event parameter.
#pragma once

#include <string>
#include <vector>

#include "engine/services/Secret.hpp"

namespace engine {

class Redactor {
public:
    Redactor() = default;
    explicit Redactor(std::vector<Secret> secrets);

    // Empty secrets are ignored (they would match everywhere).
    void add(Secret secret);
    // The text with each occurrence of a secret's value replaced by Secret::redacted().
    std::string apply(std::string text) const;

private:
    std::vector<Secret> secrets_;
};

}  // namespace engine

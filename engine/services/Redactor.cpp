/*
 * Keeps the secrets sorted by length and substitutes them one after another in its own copy of the
 * text; secrets of equal length stay in the order they were added.
 */
#include "engine/services/Redactor.hpp"

#include <algorithm>

namespace engine {

Redactor::Redactor(std::vector<Secret> secrets) {
    for (auto& secret : secrets) add(std::move(secret));
}

void Redactor::add(Secret secret) {
    if (secret.empty()) return;
    secrets_.push_back(std::move(secret));
    // Longest first, so a secret that contains a shorter one is replaced whole.
    std::stable_sort(secrets_.begin(), secrets_.end(),
                     [](const Secret& a, const Secret& b) { return a.reveal().size() > b.reveal().size(); });
}

std::string Redactor::apply(std::string text) const {
    for (const auto& secret : secrets_) {
        const std::string& value = secret.reveal();
        const std::string replacement = secret.redacted();
        // The search resumes behind the inserted replacement, so a redacted name that contains the
        // value is not matched again, which would loop for ever.
        for (auto at = text.find(value); at != std::string::npos; at = text.find(value, at + replacement.size())) {
            text.replace(at, value.size(), replacement);
        }
    }
    return text;
}

}  // namespace engine

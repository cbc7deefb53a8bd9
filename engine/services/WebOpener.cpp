#include "engine/services/WebOpener.hpp"

#include "engine/core/Log.hpp"

namespace engine {

bool WebOpener::open(const std::string& url) {
    if (allowedUrl_.empty() || url != allowedUrl_) {
        // The refused address is not logged: it may carry anything, a key included.
        log::warning("web opener: refused an address that is not the configured privacy-policy page (privacy_policy_url)");
        return false;
    }
    return launch(url);
}

}  // namespace engine

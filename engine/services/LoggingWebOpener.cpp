#include "engine/services/LoggingWebOpener.hpp"

#include "engine/core/Log.hpp"

namespace engine {

bool LoggingWebOpener::launch(const std::string& /*url*/) {
    ++opened_;
    // Named by its setting: addresses from the settings file stay out of logs, like every setting.
    log::info("web opener: opened the privacy-policy page (privacy_policy_url)");
    return true;
}

}  // namespace engine

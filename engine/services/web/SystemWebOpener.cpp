// The browser build's system web opener: the page opens the address in a new tab with window.open.
// WebOpener has already checked that it is the configured privacy-policy page.
#include "engine/services/SystemWebOpener.hpp"

#include <emscripten.h>

#include "engine/core/Log.hpp"

// noopener: the new tab gets no handle on the game's page (and window.open then returns null, so
// whether a pop-up blocker stopped it cannot be told).
EM_JS(void, precinct_open_window, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

namespace engine {

SystemWebOpener::SystemWebOpener(std::string allowedUrl, std::string program)
    : WebOpener(std::move(allowedUrl)), program_(std::move(program)) {}

SystemWebOpener::~SystemWebOpener() = default;

bool SystemWebOpener::launch(const std::string& url) {
    // Only web addresses: a javascript: or data: address in the settings must not run in the page.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        log::warning("web opener: the privacy-policy page is not an http(s) address; not opened");
        return false;
    }
    precinct_open_window(url.c_str());
    return true;
}

void SystemWebOpener::waitForOpeners() {}

void SystemWebOpener::reapFinished() {}

}  // namespace engine

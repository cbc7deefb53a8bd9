// The headless web opener: opening the privacy-policy page is only logged.
#pragma once

#include "engine/services/WebOpener.hpp"

namespace engine {

class LoggingWebOpener final : public WebOpener {
public:
    using WebOpener::WebOpener;
    // How many pages were "opened"; the headless runner and tests read it.
    int openedCount() const { return opened_; }

protected:
    bool launch(const std::string& url) override;

private:
    int opened_ = 0;
};

}  // namespace engine

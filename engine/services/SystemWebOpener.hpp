// The desktop web opener: starts the system's opener program with the address as its one argument,
// directly with posix_spawnp, never through a shell, so nothing in the address is ever interpreted.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/services/WebOpener.hpp"

namespace engine {

class SystemWebOpener final : public WebOpener {
public:
    // program is looked up on PATH; tests pass a script of their own.
    explicit SystemWebOpener(std::string allowedUrl, std::string program = "xdg-open");
    // Reaps openers that have finished; one still running is left to the system.
    ~SystemWebOpener() override;

    // Waits for every started opener to exit (tests, and shutdown when that is wanted).
    void waitForOpeners();

protected:
    bool launch(const std::string& url) override;

private:
    void reapFinished();

    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace engine

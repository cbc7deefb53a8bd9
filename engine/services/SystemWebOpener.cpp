/*
 * Starts the opener as a child process without waiting for it; its exit status is collected later.
 * launch first clears finished children from children_, then adds the new pid, and the destructor
 * makes one last non-blocking pass.
 */
#include "engine/services/SystemWebOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.hpp"

extern char** environ;

namespace engine {

SystemWebOpener::SystemWebOpener(std::string allowedUrl, std::string program)
    : WebOpener(std::move(allowedUrl)), program_(std::move(program)) {}

SystemWebOpener::~SystemWebOpener() { reapFinished(); }

bool SystemWebOpener::launch(const std::string& url) {
    reapFinished();
    // posix_spawnp takes a non-const argv; these copies live until it returns.
    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so strerror gets that and not errno.
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        log::warning("web opener: could not start " + program_ + ": " + std::strerror(error));
        return false;
    }
    children_.push_back(child);
    return true;
}

void SystemWebOpener::waitForOpeners() {
    for (pid_t child : children_) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

void SystemWebOpener::reapFinished() {
    // With WNOHANG, waitpid yields 0 while the child still runs; a pid or an error drops the
    // entry.
    std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace engine

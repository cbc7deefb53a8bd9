// The stand-in services the desktop game and the headless runner run on, built from the settings:
// the simulated ad network, analytics written as JSON lines, and the system or logging web opener.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/services/JsonLinesEventAnalytics.hpp"
#include "engine/services/JsonLinesRevenueAnalytics.hpp"
#include "engine/services/JsonLinesWriter.hpp"
#include "engine/services/LocalAdService.hpp"
#include "engine/services/Services.hpp"

namespace engine {

class LocalServices {
public:
    struct Options {
        std::optional<std::filesystem::path> analyticsFile;  // both analytics services append here
        std::ostream* trace = nullptr;  // the headless runner's trace: analytics and ad trace lines
        bool systemBrowser = false;     // the desktop opens the page; headless only logs it
        std::string appVersion;         // written on every line of the analytics file
        std::string runId;              // likewise; empty: a fresh one
    };

    // config and queue must outlive this object.
    LocalServices(const ServiceConfig& config, MainThreadQueue& queue, Options options);
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    Services services() { return Services{ads_, analytics_, revenue_, *web_, config_}; }
    LocalAdService& ads() { return ads_; }
    const std::string& runId() const { return runId_; }
    // Analytics and trace lines get "time" from clock (the engine's game time).
    void setClock(const std::function<double()>& clock);

private:
    const ServiceConfig& config_;
    std::string runId_;
    JsonLinesWriter analyticsWriter_;
    JsonLinesWriter adTraceWriter_;  // trace stream only: ad lines do not belong in the analytics file
    LocalAdService ads_;
    JsonLinesEventAnalytics analytics_;
    JsonLinesRevenueAnalytics revenue_;
    std::unique_ptr<WebOpener> web_;
};

}  // namespace engine

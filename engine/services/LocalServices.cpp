/*
 * Wires the local services together. Both analytics services share one writer, so their lines
 * reach the same file and trace, while ad entries go through a second writer that has no file.
 * Members are built in the order the header declares them, so the writers exist before the
 * services that take them.
 */
#include "engine/services/LocalServices.hpp"

#include <nlohmann/json.hpp>

#include "engine/services/LoggingWebOpener.hpp"
#include "engine/services/SystemWebOpener.hpp"

namespace engine {

LocalServices::LocalServices(const ServiceConfig& config, MainThreadQueue& queue, Options options)
    : config_(config),
      runId_(options.runId.empty() ? newRunId() : options.runId),
      analyticsWriter_(options.trace, options.analyticsFile, config.redactor()),
      adTraceWriter_(options.trace, std::nullopt, config.redactor()),
      ads_(queue, config.localAdNetwork),
      analytics_(analyticsWriter_),
      revenue_(analyticsWriter_, queue) {
    analyticsWriter_.stampFileLines({runId_, options.appVersion});
    if (options.systemBrowser) {
        web_ = std::make_unique<SystemWebOpener>(config.privacyPolicyUrl);
    } else {
        web_ = std::make_unique<LoggingWebOpener>(config.privacyPolicyUrl);
    }
    // The observer captures this, which stays valid because the class can be neither copied nor
    // moved.
    if (options.trace) {
        ads_.setTraceObserver([this](const AdTraceEntry& entry) { adTraceWriter_.write(entry.toJson()); });
    }
}

void LocalServices::setClock(const std::function<double()>& clock) {
    analyticsWriter_.setClock(clock);
    adTraceWriter_.setClock(clock);
}

}  // namespace engine

// The ad-revenue analytics service: typed revenue events, and a start-up check of its dependencies that
// finishes asynchronously.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/LifetimeToken.hpp"

namespace engine {

// One named event parameter, a string or a double.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;

    static AnalyticsParameter text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
    static AnalyticsParameter number(std::string name, double value) { return {std::move(name), value}; }
    bool operator==(const AnalyticsParameter&) const = default;
};

// A JSON object of the parameters, in their order.
nlohmann::ordered_json toJson(const std::vector<AnalyticsParameter>& parameters);

enum class DependencyStatus { Available, Missing, UpdateRequired, Disabled, Unknown };
// "available", "missing", ...: what the error log of a failed start-up shows.
const char* toString(DependencyStatus status);

// The service's default application, handed out once the dependency check reported Available.
struct AnalyticsApp {
    std::string name;
};

class RevenueAnalytics {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~RevenueAnalytics() = default;
    // Logs one event at once. Failures are logged, never thrown.
    virtual void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // Checks (and fixes) the service's dependencies off the main thread. done runs later on the main
    // thread, between frames, with the outcome; if owner has expired by then it is dropped, not called.
    virtual void checkDependencies(LifetimeToken::Watch owner, DependencyCallback done) = 0;
    // Null until a dependency check has delivered Available.
    virtual std::shared_ptr<const AnalyticsApp> defaultApp() const = 0;
};

}  // namespace engine

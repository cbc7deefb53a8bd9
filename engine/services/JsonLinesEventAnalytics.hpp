// The event-analytics stand-in: each report becomes one JSON line
// {"type":"analytics_event","name":...,"params":{...}} with the parameters in their order.
#pragma once

#include "engine/services/EventAnalytics.hpp"
#include "engine/services/JsonLinesWriter.hpp"

namespace engine {

class JsonLinesEventAnalytics final : public EventAnalytics {
public:
    // writer must outlive this service; both analytics stand-ins may share one.
    explicit JsonLinesEventAnalytics(JsonLinesWriter& writer) : writer_(writer) {}
    void reportEvent(const std::string& name, const OrderedDict& parameters) override;

private:
    JsonLinesWriter& writer_;
};

}  // namespace engine

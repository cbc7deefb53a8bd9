// The event-analytics service: the game's progress and ad events, each a name with an ordered dictionary.
#pragma once

#include <string>

#include "engine/core/OrderedDict.hpp"

namespace engine {

class EventAnalytics {
public:
    virtual ~EventAnalytics() = default;
    // Reports one event at once; the parameters are copied, in their order. Failures are logged, never thrown.
    virtual void reportEvent(const std::string& name, const OrderedDict& parameters) = 0;
};

}  // namespace engine

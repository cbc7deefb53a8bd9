// The service locator the engine hands to components: the ad service, both analytics services, the web
// opener and the settings they run with. It only refers; whoever builds the services owns them.
#pragma once

#include "engine/services/AdService.hpp"
#include "engine/services/EventAnalytics.hpp"
#include "engine/services/RevenueAnalytics.hpp"
#include "engine/services/ServiceConfig.hpp"
#include "engine/services/WebOpener.hpp"

namespace engine {

struct Services {
    AdService& ads;
    EventAnalytics& analytics;
    RevenueAnalytics& revenueAnalytics;
    WebOpener& web;
    const ServiceConfig& config;
};

}  // namespace engine

#pragma once
// Names of the SDK's remote services in the transport settings (net::Settings::hosts),
// filled by the runner and the tests.
#include <string>

#include "platform/net/Settings.h"

struct MavSettings {
    static constexpr const char* RESOURCE_HOST = "resourceHost";    // remote SDK configuration file
    static constexpr const char* TEZ_HOST = "tezHost";              // remote configuration service
    static constexpr const char* STATISTICS_HOST = "statisticsHost";
    static constexpr const char* CDK_HOST = "cdkHost";              // gift codes
    static constexpr const char* WHITE_LIST_HOST = "whiteListHost";  // tester white list

    // The service's base address, "" when not set.
    static std::string host(const char* service) { return net::Settings::current().host(service); }
};

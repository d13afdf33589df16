#pragma once
// Names of the SDK's remote services in the transport settings (net::Settings::hosts),
// filled by the runner and the tests, and the SDK's developer settings.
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

// The hidden corner-tap codes (taps: "1" top-left, "2" top-right). The runner and the
// tests may change them; reset() restores the build's codes.
struct MavTapCodeSettings {
    std::string rightsNotice = "122122";  // shows the rights notice
    std::string goldFinger = "21222212";  // opens the SDK developer panel

    static MavTapCodeSettings& current();
    static void reset();
};

// Whether this build carries the developer tools. Off unless the developer-tools library
// turns it on; while off, the corner code opens no developer panel and the debug switches
// a tester build left in SDK storage are ignored.
struct MavDeveloperBuild {
    static bool enabled();
    static void setEnabled(bool on);
    // The stored switch `key` reads "true" and this build has the developer tools. A switch
    // found on in a build without them is logged once (per key) and reads as off.
    static bool debugSwitchOn(const std::string& key);
};

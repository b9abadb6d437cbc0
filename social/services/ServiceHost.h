// The one host of the small services the social floor talks to (friends, presence, daily bonus,
// event reward, rating). It is the setting "services.host": a host name or an IPv4 address, without
// a port, since each service has a port of its own; 127.0.0.1 when it is not set. The presence
// service speaks UDP and needs an IPv4 address.
#pragma once

#include <string>

class ServiceHost {
public:
    static constexpr const char* kSetting = "services.host";
    static constexpr const char* kDefault = "127.0.0.1";

    // The host as set now (read each time: a service client reads it when it is made).
    static std::string Get();
};

/*
 * Reads the services host from the settings, replacing a stored but empty value with the default.
 */
#include "social/services/ServiceHost.h"

#include "core/EngineNames.h"
#include "engine/io/Settings.h"

std::string ServiceHost::Get() {
    std::string host = engine::Settings::Get(kSetting, kDefault);
    if (host.empty()) {
        Debug::LogWarningf("setting {} names no host; using {}", kSetting, kDefault);
        return kDefault;
    }
    return host;
}

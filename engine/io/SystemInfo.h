// Facts about the device the client runs on: model, a stable installation id, host name and
// memory sizes. Values a test wants to control can be overridden with the Set* functions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class SystemInfo {
public:
    static const std::string& deviceModel();
    // Stable for this installation.
    static const std::string& deviceUniqueIdentifier();
    static const std::string& deviceName();
    // Megabytes.
    static int systemMemorySize();
    static int graphicsMemorySize();
    // The id behind deviceUniqueIdentifier: the MD5 of the machine id when it can be read, else a
    // random id kept in "device_id" inside `dataFolder` (made on first use). Exposed for tests.
    static std::string LoadDeviceIdentifier(const std::filesystem::path& machineIdFile,
                                            const std::filesystem::path& dataFolder);

    static void SetDeviceModel(std::string_view v);
    static void SetDeviceUniqueIdentifier(std::string_view v);
    static void SetDeviceName(std::string_view v);
    static void SetSystemMemorySize(int mb);
    static void SetGraphicsMemorySize(int mb);
};

}  // namespace engine

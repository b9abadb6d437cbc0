// Small lookups shared by several screens: an object by exact name inside a tree, and the local
// date of a Unix time stamp.
#pragma once

#include <string_view>

#include "core/EngineNames.h"

class EngineUtil {
public:
    // `parent` itself first, then its descendants depth first in child order, inactive ones
    // included; the first whose name equals `name` exactly, or none.
    static GameObject* FindObject(GameObject* parent, std::string_view name);
    // 1 January 1970 00:00:00 UTC plus the seconds (fractions kept), in the device's local time.
    static engine::DateTime UnixTimeStampToDateTime(double unixTimeStamp);
};

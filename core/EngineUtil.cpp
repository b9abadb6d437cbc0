/*
 * Searches an object tree by name with a recursive walk, and splits a Unix time stamp into local
 * calendar fields.
 */
#include "core/EngineUtil.h"

#include <cmath>
#include <ctime>

GameObject* EngineUtil::FindObject(GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (parent->name == name) return parent;
    for (Transform* child : parent->transform()->children())
        if (GameObject* found = FindObject(child->gameObject(), name)) return found;
    return nullptr;
}

engine::DateTime EngineUtil::UnixTimeStampToDateTime(double unixTimeStamp) {
    // Out-of-range stamps (and NaN) would overflow time_t; they read as the epoch.
    if (!std::isfinite(unixTimeStamp) || std::fabs(unixTimeStamp) > 253402300799.0) unixTimeStamp = 0;
    // Floor rather than truncation keeps the fraction positive before 1970: -0.25 becomes second
    // -1 plus 750 ms.
    double whole = std::floor(unixTimeStamp);
    auto t = static_cast<std::time_t>(whole);
    std::tm tm{};
    localtime_r(&t, &tm);
    engine::DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = static_cast<int>(std::lround((unixTimeStamp - whole) * 1000.0));
    // Rounding can reach a full second: a fraction of 0.9996 gives 1000, which is held at 999
    // instead of carrying into the seconds.
    if (d.millisecond > 999) d.millisecond = 999;
    d.dayOfWeek = tm.tm_wday;
    return d;
}

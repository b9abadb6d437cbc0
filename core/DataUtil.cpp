#include "core/DataUtil.h"

#include <climits>
#include <cstdint>

#include "engine/io/Application.h"
#include "engine/io/Hash.h"
#include "engine/io/KeyStore.h"
#include "engine/io/Prefs.h"

namespace {

// 10 * n^3 in 64 bits: with n up to 101 it stays far inside the range.
int64_t Cube10(int64_t n) {
    return 10 * n * n * n;
}

}  // namespace

int DataUtil::CalcLevel(int exp) {
    for (int level = 1; level <= 99; ++level) {
        if (Cube10(level + 1) > exp) return level;
    }
    return 100;
}

int DataUtil::CalcExp(int level) {
    if (level < 2) return 0;
    return static_cast<int>(Cube10(level));
}

int DataUtil::CalcNeedExp(int exp) {
    int level = CalcLevel(exp);
    return static_cast<int>(Cube10(level + 1) - CalcExp(level));
}

int DataUtil::CalcCurrExp(int exp) {
    // 64-bit so that the most negative experience cannot overflow.
    return static_cast<int>(static_cast<int64_t>(exp) - CalcExp(CalcLevel(exp)));
}

std::string DataUtil::Md5Sum(std::string_view strToEncrypt) {
    return engine::Md5Hex(strToEncrypt);
}

int DataUtil::BundleIdFromVersion(std::string_view version) {
    int64_t value = 0;
    bool any = false;
    for (char c : version) {
        if (c == 'F') break;
        if (c < '0' || c > '9') continue;
        any = true;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return 0;
    }
    return any ? static_cast<int>(value) : 0;
}

int DataUtil::GetBundleId() {
    return BundleIdFromVersion(engine::Application::version());
}

bool DataUtil::isAuthData() {
    // The key is sealed at rest; one that no longer opens is no cached login.
    return engine::Prefs::HasKey("qvx_auth_id") && engine::KeyStore::GetProtectedString("qvx_auth_key");
}

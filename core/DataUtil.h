// Small pure helpers over the player's data: the level curve, the MD5 text digest, the client
// build number and the stored-login test.
#pragma once

#include <string>
#include <string_view>

class DataUtil {
public:
    static int CalcLevel(int exp);
    static int CalcExp(int level);
    static int CalcNeedExp(int exp);
    static int CalcCurrExp(int exp);
    static std::string Md5Sum(std::string_view strToEncrypt);
    // The build number from the application's version text.
    static int GetBundleId();
    // The same rule on a given version text ("1.7.3F2" gives 173).
    static int BundleIdFromVersion(std::string_view version);
    // True when the preferences hold a cached account login (both id and key).
    static bool isAuthData();
};

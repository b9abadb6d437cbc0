// Keeps secrets at rest, such as the cached account key. A value is sealed with AES-256-GCM under a
// random key of this installation, kept in a file of the data folder that only the user may read
// (made with mode 0600, whatever the umask); each value gets its own random nonce and is bound to the
// name it is stored under, so a value copied to another name, changed, or brought from another
// installation does not open. A sealed value is text: a prefix, then hex of nonce | ciphertext | tag.
// Nothing here logs a value, sealed or not. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyStore {
public:
    static constexpr const char* kKeyFileName = "keystore.key";
    static constexpr std::string_view kPrefix = "ks1:";
    static constexpr size_t kKeySize = 32;
    static constexpr size_t kNonceSize = 12;
    static constexpr size_t kTagSize = 16;
    // Longest secret sealed, and longest sealed text opened.
    static constexpr size_t kMaxPlainBytes = 64 * 1024;

    // The key file in the data folder.
    static std::filesystem::path KeyFilePath();

    // Seals `plain` bound to `context`; makes the key file on first use. None when no key can be had.
    static std::optional<std::string> Protect(std::string_view plain, std::string_view context);
    // Opens a sealed text of the same context; none when it is damaged, foreign or not sealed.
    static std::optional<std::string> Unprotect(std::string_view sealed, std::string_view context);
    // Whether a stored text has the form of a sealed value (not whether it opens).
    static bool IsProtected(std::string_view stored);

    // A preferences string kept sealed (the preference name is the context); saved at once. When it
    // cannot be sealed nothing is kept (an older value is deleted) and the result is false.
    static bool SetProtectedString(std::string_view key, std::string_view value);
    // The opened value of a sealed preference. A value found in clear (written by an older version)
    // is returned and stored again sealed; a damaged or foreign one reads as none, with a log line.
    static std::optional<std::string> GetProtectedString(std::string_view key);
    // Forgets a sealed preference; saved at once.
    static void DeleteProtectedString(std::string_view key);
};

}  // namespace engine

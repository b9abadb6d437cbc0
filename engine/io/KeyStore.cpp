/*
 * Seals text with AES-256-GCM under a random key kept in a file in the data folder, and keeps the
 * sealed text in Prefs. The string functions at the end call Protect and Unprotect, which load the
 * key from disk for each operation and wipe it afterwards. Sealing may create or replace the key
 * file, while opening only reads it. A sealed value is the prefix followed by the hexadecimal form
 * of nonce, encrypted bytes and tag, and it opens only with the same key and the same context.
 */
#include "engine/io/KeyStore.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/io/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The installation key; wiped when it goes.
struct Key {
    std::array<uint8_t, KeyStore::kKeySize> bytes{};
    // OPENSSL_cleanse is used because the compiler may drop a plain memset on memory that is about
    // to go away.
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Missing and Damaged allow LoadKey to make a new key. Failed does not, so a passing trouble such
// as too many open files never replaces a good key.
enum class KeyResult { Ok, Missing, Damaged, Failed };

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

bool ReadAll(int fd, uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::read(fd, out + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        // The end of the file before `n` bytes counts as failure too, so a short key is never
        // used.
        if (r <= 0) return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        // Zero is treated as failure, since repeating a write that makes no progress could loop
        // forever.
        if (w <= 0) return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

KeyResult ReadKey(const fs::path& path, Key& key) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and open then fails with
    // ELOOP.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return KeyResult::Missing;
        if (errno == ELOOP) return KeyResult::Damaged;  // a link where our file should be
        Debug::LogErrorf("key store: cannot open {}: {}", path.string(), std::strerror(errno));
        return KeyResult::Failed;
    }
    struct stat st {};
    KeyResult result = KeyResult::Ok;
    // Checked on the open descriptor, not the path, so the file examined is the very one read
    // below. It must be a regular file of exactly the key's size, owned by the user this process
    // runs as.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != static_cast<off_t>(KeyStore::kKeySize) || st.st_uid != ::geteuid()) {
        result = KeyResult::Damaged;
    } else {
        // 077 covers all group and other permissions: 0640 leaves 040 and is corrected, 0600
        // leaves 0. The key is still used afterwards.
        if ((st.st_mode & 077) != 0) {
            Debug::LogWarningf("key store: {} could be read by others; now only by its owner", path.string());
            ::fchmod(fd, 0600);
        }
        if (!ReadAll(fd, key.bytes.data(), key.bytes.size())) result = KeyResult::Damaged;
    }
    ::close(fd);
    return result;
}

KeyResult CreateKey(const fs::path& path, Key& key) {
    if (RAND_bytes(key.bytes.data(), static_cast<int>(key.bytes.size())) != 1) {
        Debug::LogError("key store: no random bytes for a new key");
        return KeyResult::Failed;
    }
    // An error here is ignored because opening the file below then fails and reports it.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // O_EXCL: never take over a file someone else made meanwhile; 0600 from the first moment.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // Another process made the file first; its key is taken, so both seal under the same one.
        if (errno == EEXIST) return ReadKey(path, key);
        Debug::LogErrorf("key store: cannot create {}: {}", path.string(), std::strerror(errno));
        return KeyResult::Failed;
    }
    // The umask may only have narrowed the mode; make it exactly owner read and write.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, key.bytes.data(), key.bytes.size()) && ::fsync(fd) == 0;
    // Kept before close and the logging can change errno.
    int err = errno;
    if (::close(fd) != 0) ok = false;
    // The partial file is removed, or the next ReadKey would find it and call it damaged.
    if (!ok) {
        Debug::LogErrorf("key store: cannot write {}: {}", path.string(), std::strerror(err));
        ::unlink(path.c_str());
        return KeyResult::Failed;
    }
    return KeyResult::Ok;
}

// The installation key; with `create`, made when missing and remade when damaged (values sealed
// under a damaged key cannot be opened anyway).
bool LoadKey(bool create, Key& key) {
    const fs::path path = KeyStore::KeyFilePath();
    switch (ReadKey(path, key)) {
        case KeyResult::Ok:
            return true;
        case KeyResult::Failed:
            return false;
        case KeyResult::Missing:
            // Without `create` a missing key is no success but logs nothing; Unprotect simply
            // gives no value.
            return create && CreateKey(path, key) == KeyResult::Ok;
        case KeyResult::Damaged:
            break;
    }
    // Opening a value never makes a key, as a new one could not open what the old one sealed.
    if (!create) {
        Debug::LogWarningf("key store: {} is not a key of this installation", path.string());
        return false;
    }
    // The old file must leave its name first, because CreateKey refuses to overwrite. It is kept
    // rather than deleted, though a later damaged key replaces an earlier ".damaged" file.
    fs::path aside = path;
    aside += ".damaged";
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Debug::LogErrorf("key store: {} is damaged and cannot be moved aside: {}", path.string(),
                         ec.message());
        return false;
    }
    Debug::LogWarningf("key store: {} was damaged; moved to {} and a new key made", path.string(),
                       aside.string());
    return CreateKey(path, key) == KeyResult::Ok;
}

std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole text is refused for an odd length or one wrong digit; upper case is accepted. "1f"
// gives hi 1 and lo 15, so 1 << 4 | 15 = 31.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> out(text.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return out;
}

}  // namespace

fs::path KeyStore::KeyFilePath() {
    return Application::persistentDataPath() / kKeyFileName;
}

bool KeyStore::IsProtected(std::string_view stored) {
    return stored.starts_with(kPrefix);
}

// The context is authenticated but neither encrypted nor stored in the result, so the caller must
// give the same one to Unprotect.
std::optional<std::string> KeyStore::Protect(std::string_view plain, std::string_view context) {
    if (plain.size() > kMaxPlainBytes) return std::nullopt;
    Key key;
    if (!LoadKey(true, key)) return std::nullopt;

    // One buffer holds nonce, body and tag in that order. GCM keeps the length of the text, so for
    // 5 plain bytes the tag starts at kNonceSize + 5.
    std::vector<uint8_t> out(kNonceSize + plain.size() + kTagSize);
    uint8_t* nonce = out.data();
    uint8_t* body = nonce + kNonceSize;
    uint8_t* tag = body + plain.size();
    // GCM loses its protection when a nonce repeats under one key, so each call draws a new one.
    // Sealing the same text twice therefore gives different results.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) return std::nullopt;

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0, fin = 0;
    // The order matters: nonce length before the nonce, context before the text, and the tag only
    // after the final step. The null output marks the context as data to authenticate only. `n` is
    // overwritten by the second update, so body + n is the end of the body. The first failing step
    // stops the chain.
    bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes.data(), nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const uint8_t*>(context.data()),
                          static_cast<int>(context.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), body, &n, reinterpret_cast<const uint8_t*>(plain.data()),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), body + n, &fin) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
    if (!ok) {
        Debug::LogError("key store: sealing failed");
        return std::nullopt;
    }
    return std::string(kPrefix) + ToHex(out);
}

std::optional<std::string> KeyStore::Unprotect(std::string_view sealed, std::string_view context) {
    // Checked before decoding, so an overlong text costs no memory; the factor 2 is for two digits
    // per byte.
    if (!IsProtected(sealed) || sealed.size() > kPrefix.size() + 2 * (kNonceSize + kMaxPlainBytes + kTagSize))
        return std::nullopt;
    auto bytes = FromHex(sealed.substr(kPrefix.size()));
    // Exactly nonce plus tag is valid and means an empty text. Anything shorter would make the
    // subtraction for bodyLen wrap around.
    if (!bytes || bytes->size() < kNonceSize + kTagSize) return std::nullopt;
    Key key;
    if (!LoadKey(false, key)) return std::nullopt;

    const size_t bodyLen = bytes->size() - kNonceSize - kTagSize;
    uint8_t* nonce = bytes->data();
    uint8_t* body = nonce + kNonceSize;
    uint8_t* tag = body + bodyLen;
    std::string plain(bodyLen, '\0');
    auto* out = reinterpret_cast<uint8_t*>(plain.data());

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0, fin = 0;
    // Mirrors the chain in Protect, except that the expected tag is set before the final step,
    // which compares it.
    bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes.data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const uint8_t*>(context.data()),
                          static_cast<int>(context.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), out, &n, body, static_cast<int>(bodyLen)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), out + n, &fin) == 1;
    // The bytes in `plain` are unverified until the final step succeeds. A wrong key, another
    // context or a changed byte ends here, and the decrypted bytes are wiped instead of returned.
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

bool KeyStore::SetProtectedString(std::string_view key, std::string_view value) {
    // The name of the preference serves as the context, so a sealed value copied under another
    // name does not open.
    auto sealed = Protect(value, key);
    if (!sealed) {
        // The previous value goes too, so a later read finds nothing rather than an outdated
        // value.
        Prefs::DeleteKey(key);
        Prefs::Save();
        Debug::LogErrorf("key store: cannot protect {}; it is not kept", key);
        return false;
    }
    Prefs::SetString(key, *sealed);
    Prefs::Save();
    return true;
}

// Removes only the preference; the key file stays, as other values may be sealed under it.
void KeyStore::DeleteProtectedString(std::string_view key) {
    Prefs::DeleteKey(key);
    Prefs::Save();
}

// nullopt means absent or impossible to open; a stored empty text comes back as an empty string.
std::optional<std::string> KeyStore::GetProtectedString(std::string_view key) {
    if (!Prefs::HasKey(key)) return std::nullopt;
    std::string stored = Prefs::GetString(key);
    if (IsProtected(stored)) {
        auto plain = Unprotect(stored, key);
        if (!plain)
            Debug::LogWarningf(
                "key store: the stored {} cannot be opened (damaged, or from another installation); "
                "ignoring it",
                key);
        // The sealed text stays in Prefs when it cannot be opened, so it can open later if the
        // right key file returns.
        return plain;
    }
    // Kept in clear by an older version: take it this once and keep it sealed from now on.
    if (auto sealed = Protect(stored, key)) {
        Prefs::SetString(key, *sealed);
        Prefs::Save();
        Debug::Logf("key store: {} was kept in clear; stored again protected", key);
    } else {
        Debug::LogWarningf("key store: {} is kept in clear and cannot be protected now", key);
    }
    // Returned whether or not sealing worked; after a failure the clear value remains and the next
    // read tries again.
    return stored;
}

}  // namespace engine

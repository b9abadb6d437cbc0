/*
 * Writes the new content to a temporary file, flushes it, and only then renames it over the
 * target, so the steps must keep this order. Each failure before or at the rename removes the
 * temporary file and passes its reason through Fail.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; failure here is not worth reporting.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::span<const uint8_t> bytes, std::string* error) {
    fs::path tmp = path;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, tmp.string() + ": " + std::strerror(errno));
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, because close and remove can change errno; it is used only when `ok` is
    // false.
    int err = errno;
    // A failed close counts too, but does not replace the reason of an earlier failure.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    std::error_code ec;
    if (!ok) {
        fs::remove(tmp, ec);
        return Fail(error, tmp.string() + ": " + std::strerror(err));
    }
    // Both names are in the same folder, hence on one file system, where rename replaces the
    // target in a single step.
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return Fail(error, path.string() + ": " + ec.message());
    }
    SyncFolder(path.parent_path());
    return true;
}

}  // namespace engine

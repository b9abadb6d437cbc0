/*
 * Claims a new directory by trying names until one is created, and deletes the tree on
 * destruction. The process id separates parallel test processes, and the shared counter separates
 * objects within one.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <string>

namespace testsupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("vorntest_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                         std::to_string(rd() % 100000));
        std::error_code ec;
        // True just when this call made the directory; an existing one gives false and the next
        // name is tried.
        if (std::filesystem::create_directory(p, ec)) {
            m_path = p;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing from the destructor.
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace testsupport

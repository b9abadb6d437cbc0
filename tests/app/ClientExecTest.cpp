// The client binary started headless with --exec: its lines run through the console once start-up
// is done, and what they do shows in the mirrored log on stderr.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace {

std::filesystem::path ClientBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "client";
}

std::string RunAndRead(const std::string& cmdline) {
    std::string out;
    FILE* p = popen(cmdline.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

TEST(ClientExec, LinesRunThroughTheConsoleAfterStartUp) {
    const auto client = ClientBinary();
    if (!std::filesystem::exists(client)) GTEST_SKIP() << "client is not built next to the tests";
    testsupport::TempDir dir;
    const std::string out =
        RunAndRead("ALSOFT_DRIVERS=null '" + client.string() + "' --headless --no-render --frames 90" +
                   " --user-dir '" + dir.path().string() + "' --exec \"log 1; fps_max 60; netstatus\" 2>&1");
    // Each line is stored in the console in the order given.
    const size_t a = out.find("[console] log 1\n");
    const size_t b = out.find("[console] fps_max 60\n");
    const size_t c = out.find("[console] netstatus\n");
    ASSERT_NE(a, std::string::npos) << out;
    ASSERT_NE(b, std::string::npos) << out;
    ASSERT_NE(c, std::string::npos) << out;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // "netstatus" answers; no game connection was opened.
    EXPECT_NE(out.find("[console] NETWORK STATUS: False\n", c), std::string::npos) << out;
    // "log 1" turned the on-screen log on: the master connect's lines reach it from then on.
    EXPECT_NE(out.find("[screen log] [ 00:", a), std::string::npos) << out;
}

}  // namespace

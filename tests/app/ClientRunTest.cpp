// The client binary as a user meets it: options refused before anything starts, what start-up says
// about the data and resources folders, settings and a missing display, and the orderly quit that
// Ctrl-C and SIGTERM ask for.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BuiltProgram;
using testsupport::ChildProcess;
using testsupport::RunProgram;

// Runs without a display server, so a machine that has one behaves like one that has not.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY"};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ClientRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(client)) GTEST_SKIP() << "client is not built next to the tests";
    }
    // The client with its data folder in the test's temporary folder.
    int Run(std::vector<std::string> args, std::string& out) {
        args.insert(args.begin(), {"--user-dir", dir.path().string()});
        return RunProgram(client, args, out, kNoDisplay);
    }

    const fs::path client = BuiltProgram("client");
    testsupport::TempDir dir;
};

TEST_F(ClientRun, OptionsTheClientCannotHonourAreRefusedBeforeStarting) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {{"--size", "16384x16384"}, {"16384", "8192x8192", "'16384x16384'"}},
        {{"--size", "8193x8192"}, {"8192x8192"}},
        {{"--no-render", "--screenshot", "shot.png"}, {"--screenshot", "--no-render"}},
        {{"--screenshot", "shot.png", "--no-render"}, {"--screenshot", "--no-render"}},
        {{"--user-dir", ""}, {"--user-dir needs a folder"}},
    };
    for (const auto& c : cases) {
        std::string out;
        const std::string shown = c.args[0] + " " + c.args[1];
        EXPECT_EQ(RunProgram(client, c.args, out, kNoDisplay, dir.path()), 2) << shown << "\n" << out;
        for (const auto& part : c.said) EXPECT_NE(out.find(part), std::string::npos) << shown << "\n" << out;
        // Refused while parsing: the engine never started, so nothing was written anywhere.
        EXPECT_TRUE(fs::is_empty(dir.path())) << shown;
    }
}

TEST_F(ClientRun, HelpGoesToStdoutAndNamesTheBuiltBinary) {
    std::string out;
    EXPECT_EQ(RunProgram(client, {"--help"}, out), 0);
    EXPECT_EQ(out.rfind("usage: build/dev/client", 0), 0u) << out;
}

TEST_F(ClientRun, MissingResourcesFolderIsNamed) {
    std::string out;
    // Without --headless: errors reach stderr in a run with a window too.
    EXPECT_EQ(Run({"--frames", "2", "--resources", "/nonexistent"}, out), 1) << out;
    EXPECT_NE(out.find("[error] the resources folder /nonexistent does not exist"), std::string::npos) << out;
    EXPECT_EQ(out.find("build list"), std::string::npos) << out;
}

TEST_F(ClientRun, WithoutADisplayItSaysItDrawsOffScreen) {
    std::string out;
    EXPECT_EQ(Run({"--frames", "2"}, out), 0) << out;
    EXPECT_NE(out.find("[warning] renderer: no display"), std::string::npos) << out;
    EXPECT_NE(out.find("drawing off-screen"), std::string::npos) << out;
}

TEST_F(ClientRun, AnUnusableDataFolderIsReportedOnceAtStartUp) {
    // A file where the folder should be, and a folder that cannot be made under a file.
    std::ofstream(dir.path() / "file") << "x";
    for (const fs::path& data : {dir.path() / "file", dir.path() / "file" / "sub"}) {
        std::string out;
        // "demolimit" changes a preference, which would be saved when quitting.
        EXPECT_EQ(
            RunProgram(client,
                       {"--no-render", "--frames", "3", "--user-dir", data.string(), "--exec", "demolimit 3"},
                       out),
            0)
            << out;
        EXPECT_EQ(Count(out, "cannot be used"), 1u) << out;
        EXPECT_LT(out.find(data.string() + " cannot be used"), out.find("exec: 'demolimit 3'")) << out;
        EXPECT_EQ(out.find("Prefs:"), std::string::npos) << out;
    }
}

// Each unknown key is warned about once, naming where it came from.
TEST_F(ClientRun, UnknownSettingsGetOneWarningEach) {
    std::ofstream(dir.path() / "settings.json") << R"({"master.hots": "10.0.0.1", "master.port": 30001})";
    std::string out;
    EXPECT_EQ(Run({"--frames", "3", "--set", "bogus=1", "--set", "master.host=127.0.0.1"}, out), 0) << out;
    EXPECT_EQ(Count(out, "setting master.hots (from " + (dir.path() / "settings.json").string() + ") "), 1u)
        << out;
    EXPECT_EQ(Count(out, "setting bogus (from --set) "), 1u) << out;
    EXPECT_EQ(out.find("setting master.port"), std::string::npos) << out;
    EXPECT_EQ(out.find("setting master.host "), std::string::npos) << out;
}

TEST_F(ClientRun, InterruptAndTerminateQuitInOrder) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
        testsupport::TempDir data;
        const fs::path shot = data.path() / "last.png";
        ChildProcess child(client, {"--headless", "--user-dir", data.path().string(), "--screenshot",
                                    shot.string(), "--exec", "demolimit 7"});
        // The --exec lines run at the end of the first frame: the frame loop is running.
        ASSERT_TRUE(child.WaitFor("exec: 'demolimit 7'")) << child.output();
        child.Signal(sig);
        EXPECT_EQ(child.Finish(), 0) << child.output();
        EXPECT_NE(ReadFile(data.path() / "prefs.json").find("\"qv_demolimit\""), std::string::npos)
            << child.output();
        if (child.output().find("nothing will be drawn") == std::string::npos) {
            EXPECT_TRUE(fs::is_regular_file(shot)) << child.output();
        }
    }
}

// The system call the child's main thread waits in (-1 while it runs, or when unknown).
long WaitingIn(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    in >> first;
    if (first.empty() || first == "running") return -1;
    return std::strtol(first.c_str(), nullptr, 10);
}

TEST_F(ClientRun, ASecondSignalSoonAfterTheFirstLetsTheQuitSaveThePreferences) {
    testsupport::TempDir data;
    ChildProcess child(client, {"--headless", "--user-dir", data.path().string(), "--exec", "demolimit 7"});
    ASSERT_TRUE(child.WaitFor("exec: 'demolimit 7'")) << child.output();
    const auto start = std::chrono::steady_clock::now();
    child.Signal(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    child.Signal(SIGINT);
    // 0; or, when the quit had already saved and left the engine before the second signal came (a
    // slow exit, as in the sanitizer build), the signal's own end: what matters is the file below.
    const int rc = child.Finish();
    EXPECT_TRUE(rc == 0 || rc == 128 + SIGINT) << rc << "\n" << child.output();
    std::fprintf(stderr, "two signals 0.1 s apart: ended %.2f s after the first\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    EXPECT_NE(ReadFile(data.path() / "prefs.json").find("\"qv_demolimit\""), std::string::npos)
        << child.output();
    EXPECT_FALSE(fs::exists(data.path() / "prefs.json.tmp"));
}

TEST_F(ClientRun, AQuitHeldInTheSaveOutlastsASecondSignalAndEndsOnTheThird) {
    testsupport::TempDir data;
    // A disk that never takes the save: opening the new file for writing waits for a reader.
    const fs::path held = data.path() / "prefs.json.tmp";
    ASSERT_EQ(::mkfifo(held.c_str(), 0600), 0);
    ChildProcess child(client, {"--headless", "--user-dir", data.path().string(), "--exec", "demolimit 7"});
    ASSERT_TRUE(child.WaitFor("exec: 'demolimit 7'")) << child.output();
    child.Signal(SIGINT);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (WaitingIn(child.pid()) != SYS_openat && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(WaitingIn(child.pid()), SYS_openat) << "the quit reaches the save";
    child.Signal(SIGINT);
    EXPECT_TRUE(child.StillRunningAfter(std::chrono::milliseconds(500))) << child.output();
    child.Signal(SIGINT);
    EXPECT_EQ(child.Finish(), 128 + SIGINT) << child.output();
    EXPECT_FALSE(fs::exists(data.path() / "prefs.json"));
}

}  // namespace

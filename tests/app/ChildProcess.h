// Runs a program built next to the tests (the client, the tools) as a child process, with its stdout
// and stderr read together, so a test sees what a user at a terminal would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A program in the folder of the running test binary.
std::filesystem::path BuiltProgram(const std::string& name);

class ChildProcess {
public:
    // Starts `program` with `args`, without the environment variables named in `unset`, in
    // `workDir` (the test's own when empty).
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& unset = {}, const std::filesystem::path& workDir = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads until the output holds `text`; false when the child ended or `limit` passed first.
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(30));
    void Signal(int sig);
    pid_t pid() const { return m_pid; }
    // True while the child has not ended (its output is read meanwhile), checked for `limit`.
    bool StillRunningAfter(std::chrono::milliseconds limit);
    // Reads to the end and waits for the child; a child still running after `limit` is killed.
    // The exit code, or 128 + the signal that ended it.
    int Finish(std::chrono::milliseconds limit = std::chrono::seconds(60));
    const std::string& output() const { return m_output; }

private:
    bool ReadSome(std::chrono::steady_clock::time_point until);

    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_output;
};

// Starts, finishes and returns the exit code; the output goes to `output`.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               std::string& output, const std::vector<std::string>& unset = {},
               const std::filesystem::path& workDir = {});

}  // namespace testsupport

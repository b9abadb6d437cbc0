/*
 * Starts a program with fork and execve and collects its stdout and stderr through one pipe into
 * m_output. The waiting methods all read through ReadSome, so the child is not left stuck on a
 * full pipe while a test waits. m_fd is -1 once the output has ended, and m_pid is -1 once Finish
 * has reaped the child; the other methods go by these two values.
 */
#include "tests/app/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace testsupport {

std::filesystem::path BuiltProgram(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& unset, const std::filesystem::path& workDir) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv, which must not change before execve; the null
    // entry marks the end of the array.
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // The environment is made before forking: the child only calls what is safe after a fork.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool drop = false;
        // The "=" makes the whole name count: unsetting "HOME" drops "HOME=/root" but keeps
        // "HOMEPAGE=x".
        for (const auto& name : unset) drop |= entry.rfind(name + "=", 0) == 0;
        if (!drop) env.push_back(entry);
    }
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid < 0) throw std::runtime_error("fork");
    if (m_pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the test process. 126 means the folder could not be entered, 127 that the program could
        // not be started.
        if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(126);
        ::execve(cargv[0], cargv.data(), cenv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's write end has to be closed by now, or read would never report the end of the
    // output.
    m_fd = fds[0];
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_fd >= 0) ::close(m_fd);
}

// Appends at most one chunk of 4096 bytes. False means either that the time is up, with m_fd still
// open, or that the output has ended, with m_fd at -1.
bool ChildProcess::ReadSome(std::chrono::steady_clock::time_point until) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || m_fd < 0) return false;
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    std::array<char, 4096> buf{};
    ssize_t n = ::read(m_fd, buf.data(), buf.size());
    if (n <= 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_output.append(buf.data(), static_cast<size_t>(n));
    return true;
}

bool ChildProcess::WaitFor(const std::string& text, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // Searches all output so far, so text that came earlier or was split over two reads is found
    // too.
    while (m_output.find(text) == std::string::npos)
        if (!ReadSome(until)) return false;
    return true;
}

void ChildProcess::Signal(int sig) {
    if (m_pid > 0) ::kill(m_pid, sig);
}

bool ChildProcess::StillRunningAfter(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Zeroed because waitid also returns 0 when the child is still running; si_pid staying 0
        // is what tells the two apart.
        siginfo_t info{};
        // WNOWAIT: an ended child stays to be reaped by Finish.
        if (m_pid <= 0 ||
            ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            info.si_pid != 0)
            return false;
        if (std::chrono::steady_clock::now() >= until) return true;
        // Slices of 20 ms let the child's end be noticed early. Once the pipe is closed ReadSome
        // returns at once, and the short sleep keeps the loop from spinning.
        if (!ReadSome(std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(20))))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int ChildProcess::Finish(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (ReadSome(until)) {
    }
    if (m_fd >= 0) ::kill(m_pid, SIGKILL);  // still writing when the time ran out
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // Keeps the destructor and Signal from sending to a pid that is already reaped and may be in
    // use again.
    m_pid = -1;
    // A child killed at the limit gives 128 + 9 = 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               std::string& output, const std::vector<std::string>& unset,
               const std::filesystem::path& workDir) {
    ChildProcess child(program, args, unset, workDir);
    // Finish comes first, since it reads the rest of the output that is copied next.
    int code = child.Finish();
    output = child.output();
    return code;
}

}  // namespace testsupport

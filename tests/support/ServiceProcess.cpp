/*
 * Forks a program with its stderr on a pipe and collects that output for tests to wait on. A
 * reader thread appends each chunk to output_ and sets closed_ at end of file, both under mutex_,
 * and signals changed_; the wait methods and stop() sleep on that condition. End of output
 * therefore also ends a wait early.
 */
#include "tests/support/ServiceProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace zc::testing {

ServiceProcess::ServiceProcess(const std::string& binary, const std::vector<std::string>& flags,
                               const std::map<std::string, std::string>& env) {
    std::vector<std::string> args = {binary};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here on.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        for (const auto& [key, value] : env) {
            if (value.empty())
                unsetenv(key.c_str());
            else
                setenv(key.c_str(), value.c_str(), 1);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's write end must go, or the reader would never see end of file.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    reader_ = std::thread([this, fd = fds[0]] { readOutput(fd); });
}

ServiceProcess::~ServiceProcess() {
    // The kill comes before the join, because the reader ends only once the pipe's write end is
    // closed. reaped_ guards against signalling a process id that the system may have given away
    // again.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) reader_.join();
}

void ServiceProcess::readOutput(int fd) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        std::lock_guard lock(mutex_);
        output_.append(buffer, std::size_t(n));
        changed_.notify_all();
    }
    close(fd);
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

std::uint16_t ServiceProcess::waitForPort(std::chrono::seconds wait) {
    static const std::regex listening(R"(listening on [^ ]*:(\d+))");
    return waitForPortIn(listening, wait);
}

std::uint16_t ServiceProcess::waitForPortIn(const std::regex& listening, std::chrono::seconds wait) {
    std::uint16_t port = 0;
    std::unique_lock lock(mutex_);
    // The whole output is searched on each wake-up, since the line may arrive split over several
    // reads.
    changed_.wait_for(lock, wait, [&] {
        std::smatch m;
        if (std::regex_search(output_, m, listening)) port = std::uint16_t(std::stoi(m[1]));
        return port != 0 || closed_;
    });
    return port;
}

bool ServiceProcess::waitForOutput(const std::string& text, std::chrono::seconds wait) {
    std::unique_lock lock(mutex_);
    // The wait also succeeds when the output closes, so the text is looked for once more to tell
    // the two apart.
    return changed_.wait_for(lock, wait, [&] {
        return output_.find(text) != std::string::npos || closed_;
    }) && output_.find(text) != std::string::npos;
}

std::optional<int> ServiceProcess::stop(int signal, std::chrono::seconds wait) {
    if (pid_ <= 0 || reaped_) return std::nullopt;
    kill(pid_, signal);
    // The program's stderr closes as it exits, so the end of its output is the moment to reap it.
    bool ended = false;
    {
        std::unique_lock lock(mutex_);
        ended = changed_.wait_for(lock, wait, [&] { return closed_; });
    }
    int status = 0;
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return std::nullopt;
    }
    waitpid(pid_, &status, 0);
    reaped_ = true;
    // An end by signal, even the one sent here, has no exit code: a program that does not handle
    // SIGTERM gives nothing.
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

std::string ServiceProcess::output() {
    std::lock_guard lock(mutex_);
    return output_;
}

}  // namespace zc::testing

// Runs a program of ours as a child process and collects what it did, for tests that use the
// real binaries (flags, exit codes, files they write).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zc::testing {

struct ProcessResult {
    bool exited = false;  // false: killed by a signal (a crash)
    int exitCode = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

// argv[0] is the program path. env entries are set (or, with an empty value, unset) on top of
// this process's environment. The child is killed after timeoutSeconds of wall time.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {}, int timeoutSeconds = 60);

}  // namespace zc::testing

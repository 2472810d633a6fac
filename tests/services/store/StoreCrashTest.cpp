// A game process killed after the store recorded a payment and told the game, before the game
// answered: the next run on the same data folder must get that purchase exactly once.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "tests/services/store/StoreTestSupport.h"
#include "tests/support/Subprocess.h"

namespace zc {
namespace {

constexpr int kBoundSeconds = 30;

// Starts the helper and reads its stdout until a whole delivery line arrives (or the bound runs
// out); the helper is then killed with SIGKILL. Returns that line.
std::string buyAndKill(const std::string& dataDir) {
    int out[2];
    if (::pipe(out) != 0) return "";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(ZC_STORE_HELPER, ZC_STORE_HELPER, dataDir.c_str(), "buy", "coin_4",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kBoundSeconds);
    while (seen.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, std::size_t(n));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the helper ended before it was killed";
    return seen.substr(0, seen.find('\n'));
}

std::vector<std::string> deliveries(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("DELIVERED ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(StoreCrashTest, APurchasePaidButNotAnsweredIsDeliveredOnceInTheNextRun) {
    storetest::TempDir dir;
    const std::string killedAt = buyAndKill(dir.path().string());
    ASSERT_EQ(killedAt.rfind("DELIVERED coin_4 zc-", 0), 0u) << killedAt;

    const auto next =
        testing::runProcess({ZC_STORE_HELPER, dir.path().string(), "collect"}, {}, kBoundSeconds);
    ASSERT_TRUE(next.exited && next.exitCode == 0) << next.err;
    EXPECT_EQ(deliveries(next.out), std::vector<std::string>{killedAt}) << "the same transaction, once";

    const auto after =
        testing::runProcess({ZC_STORE_HELPER, dir.path().string(), "collect"}, {}, kBoundSeconds);
    ASSERT_TRUE(after.exited && after.exitCode == 0) << after.err;
    EXPECT_TRUE(deliveries(after.out).empty()) << after.out;
}

}  // namespace
}  // namespace zc

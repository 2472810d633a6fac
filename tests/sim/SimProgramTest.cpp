// zento-sim as it is run: its flags, the one summary line and the exit code, on the hub and
// against a real zento-roomd on a free loopback port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "tests/support/RoomdProcess.h"
#include "tests/support/Subprocess.h"

namespace {

using zc::testing::runProcess;

std::vector<std::string> sim(std::vector<std::string> args) {
    args.insert(args.begin(), ZC_SIM_BINARY);
    return args;
}

// "matches: M completed: C diverged: D events: E" and nothing else on stdout.
bool isSummary(const std::string& out, int matches, int completed, int diverged) {
    const std::regex line("matches: " + std::to_string(matches) + " completed: " + std::to_string(completed) +
                          " diverged: " + std::to_string(diverged) + " events: [1-9][0-9]*\n");
    return std::regex_match(out, line);
}

TEST(SimProgram, HelpNamesEveryFlagAndThatLeavingIsNotSimulated) {
    auto help = runProcess(sim({"--help"}));
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag :
         {"--server", "--matches", "--devices", "--private", "--leave-rate", "--time-scale", "--seed", "--threads"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    EXPECT_NE(help.out.find("not simulated yet"), std::string::npos) << help.out;
}

TEST(SimProgram, BadFlagsAreRefusedWithAMessageAndExitCodeTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--devices", "0"},   {"--devices", "5"},       {"--matches", "0"},    {"--private", "--devices", "1"},
        {"--server", "host"}, {"--server", "h:70000"},  {"--server", ":5"},    {"--leave-rate", "1.5"},
        {"--threads", "0"},   {"--time-scale", "0"},    {"--seed", "many"},    {"--no-such-flag"},
    };
    for (const auto& args : bad) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        auto r = runProcess(sim(args));
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.find("matches:") == std::string::npos) << r.out;
    }
}

TEST(SimProgram, AHubRunPrintsOneSummaryLineAndSucceeds) {
    auto r = runProcess(sim({"--matches", "3", "--devices", "2", "--seed", "5", "--threads", "2", "--leave-rate",
                             "0.25"}),
                        {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 3, 3, 0)) << r.out;
    // Leaving comes later: the rate is accepted, said to be ignored, and the run goes on.
    EXPECT_NE(r.err.find("leaving is not simulated yet"), std::string::npos) << r.err;
}

TEST(SimProgram, MatchesAgainstARealRoomServerCompleteWithEqualTables) {
    zc::testing::RoomdProcess roomd(ZC_ROOMD_BINARY);
    const std::uint16_t port = roomd.waitForPort();
    ASSERT_NE(port, 0) << roomd.output();
    auto r = runProcess(sim({"--server", "127.0.0.1:" + std::to_string(port), "--matches", "3", "--devices", "2",
                             "--seed", "9", "--threads", "2"}),
                        {}, 240);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 3, 3, 0)) << r.out << r.err;
}

// The run against the real server: two people and two bots, 300 times. Labelled soak.
TEST(SimServerSoak, ThreeHundredMatchesAgainstARealRoomServer) {
    zc::testing::RoomdProcess roomd(ZC_ROOMD_BINARY);
    const std::uint16_t port = roomd.waitForPort();
    ASSERT_NE(port, 0) << roomd.output();
    auto r = runProcess(sim({"--server", "127.0.0.1:" + std::to_string(port), "--matches", "300", "--devices", "2",
                             "--seed", "1", "--threads", "4"}),
                        {}, 1500);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 300, 300, 0)) << r.out << r.err;
}

// A UDP port held by a socket that never answers: no server is there, for certain.
class SilentPort {
public:
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), size) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentPort() {
        if (fd_ >= 0) close(fd_);
    }
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

TEST(SimProgram, AMatchThatCannotPlayFailsWithExitCodeOneAndItsStoryOnStderr) {
    SilentPort silent;
    ASSERT_NE(silent.port(), 0);
    // Sped up so the stall is noticed within a couple of wall seconds.
    auto r = runProcess(sim({"--server", "127.0.0.1:" + std::to_string(silent.port()), "--matches", "1",
                             "--time-scale", "500"}),
                        {}, 60);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "matches: 1 completed: 0 diverged: 0 events: 0\n");
    EXPECT_NE(r.err.find("match 0 failed: stalled"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("connecting to 127.0.0.1:" + std::to_string(silent.port())), std::string::npos) << r.err;
}

}  // namespace

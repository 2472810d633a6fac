// zento-sim as it is run: its flags, the summary line (and the departures' line when devices
// leave) and the exit code, on the hub and against a real zento-roomd on a free loopback port,
// where a dropped connection is a real dropped link.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "tests/support/RoomdProcess.h"
#include "tests/support/Subprocess.h"
#include "tests/support/UsageError.h"

namespace {

using zc::testing::BadInvocation;
using zc::testing::isUsageError;
using zc::testing::runProcess;
using zc::testing::shownArgs;

std::vector<std::string> sim(std::vector<std::string> args) {
    args.insert(args.begin(), ZC_SIM_BINARY);
    return args;
}

// "matches: M completed: C diverged: D events: E" and nothing else on stdout; with leaving,
// the departures' line after it; with an intruder, its line last (it forged something).
bool isSummary(const std::string& out, int matches, int completed, int diverged, bool withLeaves = false,
               const std::string& intruderKind = "") {
    const std::regex line(
        "matches: " + std::to_string(matches) + " completed: " + std::to_string(completed) +
        " diverged: " + std::to_string(diverged) + " events: [1-9][0-9]*\n" +
        (withLeaves ? "left: quit [0-9]+ dropped [0-9]+ before-deal [0-9]+ rejoined [0-9]+ "
                      "gave-up [0-9]+\n"
                    : "") +
        (intruderKind.empty()
             ? ""
             : "intruder: " + intruderKind + " forged: [1-9][0-9]* refused: [0-9]+ shut-out: [0-9]+\n"));
    return std::regex_match(out, line);
}

// The departures' line: how many quit and how many dropped.
std::pair<int, int> leftCounts(const std::string& out) {
    std::smatch m;
    static const std::regex counts("left: quit ([0-9]+) dropped ([0-9]+)");
    if (!std::regex_search(out, m, counts)) return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

TEST(SimProgram, HelpNamesEveryFlagBothWaysOfLeavingAndEveryIntruder) {
    auto help = runProcess(sim({"--help"}));
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--server", "--matches", "--devices", "--private", "--leave-rate",
                             "--time-scale", "--seed", "--threads", "--intruder"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    EXPECT_NE(help.out.find("quit"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("dropped connection"), std::string::npos) << help.out;
    for (const char* kind : {"forge-sender", "illegal", "draw-any", "empty-pile", "flood", "silent", "mix"})
        EXPECT_NE(help.out.find(kind), std::string::npos) << kind;
    // Whose refusals the intruder's line counts.
    EXPECT_NE(help.out.find("first device still in"), std::string::npos) << help.out;
}

// Every refusal is one line naming the flag, exit status 2. NaN passes any range check made
// by comparing, so it must be refused as not a number; numbers are plain decimal only.
TEST(SimProgram, BadFlagsAreRefusedWithAMessageAndExitCodeTwo) {
    const std::vector<BadInvocation> bad = {
        {{"--devices", "0"}, "--devices"},
        {{"--devices", "5"}, "--devices"},
        {{"--devices", "0x2"}, "--devices"},
        {{"--devices", "2.0"}, "--devices"},
        {{"--matches", "0"}, "--matches"},
        {{"--matches", "99999999999999999999"}, "--matches"},
        {{"--matches", "3 "}, "--matches"},
        {{"--matches", "1", "--matches", "2"}, "--matches"},
        {{"--private", "--devices", "1"}, "--private"},
        {{"--private=maybe"}, "--private"},
        {{"--server", "host"}, "--server"},
        {{"--server", "h:70000"}, "--server"},
        {{"--server", ":5"}, "--server"},
        {{"--leave-rate", "1.5"}, "--leave-rate"},
        {{"--leave-rate", "-0.1"}, "--leave-rate"},
        {{"--leave-rate", "nan"}, "--leave-rate"},
        {{"--leave-rate", "inf"}, "--leave-rate"},
        {{"--leave-rate", "0.5x"}, "--leave-rate"},
        {{"--threads", "0"}, "--threads"},
        {{"--threads", "-4"}, "--threads"},
        {{"--time-scale", "0"}, "--time-scale"},
        {{"--time-scale", "-20"}, "--time-scale"},
        {{"--time-scale", "nan"}, "--time-scale"},
        {{"--time-scale", "NaN"}, "--time-scale"},
        {{"--time-scale", "inf"}, "--time-scale"},
        {{"--time-scale", "-inf"}, "--time-scale"},
        {{"--time-scale", "1e999"}, "--time-scale"},
        {{"--time-scale", "0x10"}, "--time-scale"},
        {{"--time-scale", ""}, "--time-scale"},
        {{"--seed", "many"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--threads"}, "--threads"},
        {{"--intruder", "bogus"}, "--intruder"},
        {{"--intruder", "MIX"}, "--intruder"},
        {{"--intruder", ""}, "--intruder"},
        {{"--intruder"}, "--intruder"},
        {{"--intruder", "mix", "--devices", "4"}, "--intruder"},
    };
    for (const auto& [args, named] : bad) {
        SCOPED_TRACE(shownArgs(args));
        EXPECT_TRUE(isUsageError(runProcess(sim(args)), named));
    }
}

// Plain decimal with leading zeros reads as decimal, not octal: 010 matches would be 8.
TEST(SimProgram, NumbersAreReadAsPlainDecimal) {
    auto r = runProcess(sim({"--matches", "010", "--devices", "02", "--seed", "007", "--threads", "2",
                             "--leave-rate", "0", "--time-scale", "1e2"}),
                        {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 10, 10, 0)) << r.out;
}

TEST(SimProgram, AHubRunPrintsOneSummaryLineAndSucceeds) {
    auto r = runProcess(sim({"--matches", "3", "--devices", "2", "--seed", "5", "--threads", "2"}), {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 3, 3, 0)) << r.out;
}

TEST(SimProgram, AHubRunWithLeaversCountsTheDeparturesOnASecondLine) {
    auto r = runProcess(
        sim({"--matches", "12", "--devices", "3", "--seed", "5", "--threads", "2", "--leave-rate", "0.5"}),
        {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 12, 12, 0, true)) << r.out << r.err;
    const auto [quit, dropped] = leftCounts(r.out);
    EXPECT_GT(quit, 0) << r.out;
    EXPECT_GT(dropped, 0) << r.out;
}

// A hostile device of every kind in turn, at random, in each match; the others must not notice.
TEST(SimProgram, AHubRunWithAMixedIntruderCompletesAndCountsItsForgeriesOnAnotherLine) {
    auto r =
        runProcess(sim({"--matches", "4", "--devices", "2", "--intruder", "mix", "--seed", "7"}), {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 4, 4, 0, false, "mix")) << r.out << r.err;
}

TEST(SimProgram, MatchesAgainstARealRoomServerCompleteWithEqualTables) {
    zc::testing::RoomdProcess roomd(ZC_ROOMD_BINARY);
    const std::uint16_t port = roomd.waitForPort();
    ASSERT_NE(port, 0) << roomd.output();
    auto r = runProcess(sim({"--server", "127.0.0.1:" + std::to_string(port), "--matches", "3", "--devices",
                             "2", "--seed", "9", "--threads", "2"}),
                        {}, 240);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 3, 3, 0)) << r.out << r.err;
}

// Real dropped links: the server hears nothing and notices each by its peer time-out (ENet's,
// ten seconds or more: zento-roomd has no flag for a shorter one), so a dropped player's turns
// run out meanwhile.
TEST(SimProgram, MatchesWithLeaversAgainstARealRoomServerComplete) {
    zc::testing::RoomdProcess roomd(ZC_ROOMD_BINARY);
    const std::uint16_t port = roomd.waitForPort();
    ASSERT_NE(port, 0) << roomd.output();
    auto r = runProcess(sim({"--server", "127.0.0.1:" + std::to_string(port), "--matches", "8", "--devices",
                             "2", "--seed", "21", "--threads", "4", "--leave-rate", "0.3"}),
                        {}, 240);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 8, 8, 0, true)) << r.out << r.err;
    const auto [quit, dropped] = leftCounts(r.out);
    EXPECT_GT(quit, 0) << r.out;
    EXPECT_GT(dropped, 0) << r.out;
}

// The run against the real server: two people and two bots, 300 times. Labelled soak.
TEST(SimServerSoak, ThreeHundredMatchesAgainstARealRoomServer) {
    zc::testing::RoomdProcess roomd(ZC_ROOMD_BINARY);
    const std::uint16_t port = roomd.waitForPort();
    ASSERT_NE(port, 0) << roomd.output();
    auto r = runProcess(sim({"--server", "127.0.0.1:" + std::to_string(port), "--matches", "300", "--devices",
                             "2", "--seed", "1", "--threads", "4"}),
                        {}, 1500);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 300, 300, 0)) << r.out << r.err;
}

// Leaving against the real server, 100 matches of four people, a third of them leaving. Soak.
TEST(SimServerSoak, AHundredMatchesWithLeaversAgainstARealRoomServer) {
    zc::testing::RoomdProcess roomd(ZC_ROOMD_BINARY);
    const std::uint16_t port = roomd.waitForPort();
    ASSERT_NE(port, 0) << roomd.output();
    auto r = runProcess(sim({"--server", "127.0.0.1:" + std::to_string(port), "--matches", "100", "--devices",
                             "4", "--seed", "2", "--threads", "4", "--leave-rate", "0.3"}),
                        {}, 1500);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 100, 100, 0, true)) << r.out << r.err;
}

// A mixed intruder in every match against the real server, whose rate limit shuts flooders out
// over ENet. Soak.
TEST(SimServerSoak, TwoHundredMatchesWithAMixedIntruderAgainstARealRoomServer) {
    zc::testing::RoomdProcess roomd(ZC_ROOMD_BINARY);
    const std::uint16_t port = roomd.waitForPort();
    ASSERT_NE(port, 0) << roomd.output();
    auto r = runProcess(sim({"--server", "127.0.0.1:" + std::to_string(port), "--matches", "200", "--devices",
                             "2", "--seed", "3", "--threads", "4", "--intruder", "mix"}),
                        {}, 1500);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isSummary(r.out, 200, 200, 0, false, "mix")) << r.out << r.err;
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
    EXPECT_NE(r.err.find("connecting to 127.0.0.1:" + std::to_string(silent.port())), std::string::npos)
        << r.err;
}

}  // namespace

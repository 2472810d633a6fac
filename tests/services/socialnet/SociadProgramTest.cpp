// zento-sociald as an operator runs it: its flags, serving on a free port with a scratch data
// folder, a clean stop on SIGTERM and SIGINT, and the accounts and identity key kept across a restart.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/socialnet/SocialWire.h"
#include "tests/services/socialnet/SocialTestSupport.h"
#include "tests/support/IgnoreBrokenPipe.h"
#include "tests/support/ServiceProcess.h"
#include "tests/support/Subprocess.h"
#include "tests/support/UsageError.h"

namespace zc::social {
namespace {

using nlohmann::json;
using testing::Http;
using testing::TempDir;
using zc::testing::BadInvocation;
using zc::testing::isUsageError;
using zc::testing::runProcess;
using zc::testing::shownArgs;
// The helper runs whichever of our programs it is given.
using zc::testing::ServiceProcess;

std::vector<std::string> startFlags(const std::filesystem::path& dataDir) {
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The tests then
    // learn the real number from waitForPort.
    return {"--port", "0", "--data-dir", dataDir.string()};
}

TEST(SociadProgram, HelpNamesEveryFlagAndBadFlagsExitWithTwo) {
    const auto help = runProcess({ZC_SOCIALD_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--bind", "--port", "--db", "--data-dir", "--log-level"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;

    // Each row pairs the arguments with the flag the error must name: a port above 65535, a port
    // in hex, a host name where an address is expected, and an unknown log level.
    const std::vector<BadInvocation> bad = {
        {{"--no-such-flag"}, "--no-such-flag"},   {{"--port", "70000"}, "--port"},
        {{"--port", "0x50"}, "--port"},           {{"--bind", "my-host"}, "--bind"},
        {{"--log-level", "loud"}, "--log-level"},
    };
    for (const auto& [args, named] : bad) {
        SCOPED_TRACE(shownArgs(args));
        std::vector<std::string> argv = {ZC_SOCIALD_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        EXPECT_TRUE(isUsageError(runProcess(argv, {}, 20), named));
    }
}

TEST(SociadProgram, ServesThenStopsCleanlyAndKeepsAccountsAndKeyAcrossARestart) {
    // Declared before both processes, so the folder is removed only after they are gone.
    TempDir dir;
    const json account{{"account", "ada"}, {"password", "correct horse 7"}, {"first_name", "Ada"}};
    std::string userId;
    std::string publicKey;
    {
        // The inner block ends the first process before the second one opens the same folder.
        ServiceProcess sociald(ZC_SOCIALD_BINARY, startFlags(dir.path()));
        const std::uint16_t port = sociald.waitForPort();
        ASSERT_NE(port, 0) << sociald.output();
        Http http(port);
        EXPECT_EQ(http.call("GET", std::string(kHealthPath)).body, json({{"status", "ok"}}));
        const auto made = http.call("POST", std::string(kAccountsPath), account.dump());
        ASSERT_EQ(made.status, 201) << made.raw;
        userId = made.body.value("user_id", "");
        // The raw text is kept, so the comparison after the restart is byte for byte.
        publicKey = http.call("GET", std::string(kIdentityKeyPath)).raw;
        // This run is stopped with SIGTERM and the second with SIGINT, so both signals are shown
        // to end with exit code 0.
        EXPECT_EQ(sociald.stop(SIGTERM), 0) << sociald.output();
        EXPECT_EQ(sociald.output().find("correct horse 7"), std::string::npos);
    }
    for (const char* file : {"social.sqlite", "identity-private.pem", "identity-public.pem"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / file)) << file;
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "identity-private.pem").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode. What is left, 0600, lets only the owner read
    // and write the private key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The port is chosen afresh, so the second run needs its own Http client; only the data folder
    // is shared.
    ServiceProcess again(ZC_SOCIALD_BINARY, startFlags(dir.path()));
    const std::uint16_t port = again.waitForPort();
    ASSERT_NE(port, 0) << again.output();
    Http http(port);
    // Signing in, without creating the account again, shows that the account and its password were
    // read back from disk.
    const auto session = http.call("POST", std::string(kSessionsPath),
                                   json{{"account", "ada"}, {"password", "correct horse 7"}}.dump());
    EXPECT_EQ(session.status, 200) << session.raw;
    EXPECT_EQ(session.body.value("user_id", ""), userId);
    EXPECT_EQ(http.call("GET", std::string(kIdentityKeyPath)).raw, publicKey);
    EXPECT_EQ(again.stop(SIGINT), 0) << again.output();
}

TEST(SociadProgram, AStartThatCannotOpenItsStoreExitsWithOne) {
    TempDir dir;
    // A folder where the database file should be.
    std::filesystem::create_directories(dir.path() / "social.sqlite");
    // A directory in the file's place makes opening fail for every user, even root, which removing
    // permissions would not.
    const auto r = runProcess({ZC_SOCIALD_BINARY, "--port", "0", "--data-dir", dir.path().string()}, {}, 20);
    // The exit is checked apart from its code, since a process that did not exit by itself has no
    // meaningful code.
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("zento-sociald: "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zc::social

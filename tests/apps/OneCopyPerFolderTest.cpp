// Two copies of the game on one data folder: the second refuses to start and leaves the first
// one's files alone; once the first is gone, even killed, the folder is free again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "tests/apps/GamePictures.h"
#include "tests/support/Subprocess.h"

namespace {

namespace fs = std::filesystem;
using zc::testing::kHeadlessEnv;
using zc::testing::runProcess;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A game started in the background, its output thrown away; killed and reaped when it goes.
class BackgroundGame {
public:
    explicit BackgroundGame(const std::vector<std::string>& args) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        for (const auto& [name, value] : kHeadlessEnv) ::setenv(name.c_str(), value.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ~BackgroundGame() { kill(SIGKILL); }
    pid_t pid() const { return pid_; }
    void signal(int sig) const {
        if (pid_ > 0) ::kill(pid_, sig);
    }
    void kill(int sig) {
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Waits for a real process to reach a point it shows in a file; bounded, so a game that never
// gets there fails the test instead of hanging it.
bool waitUntil(const std::function<bool()>& reached) {
    for (int i = 0; i < 3000; ++i) {
        if (reached()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(OneCopyPerFolderTest, ASecondCopyOnTheSameFolderRefusesAndTouchesNothing) {
    const fs::path dir = fs::temp_directory_path() / ("zc-one-copy-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path data = dir / "data";
    const fs::path log = data / "zento-corvels.log";
    auto game = [&](std::vector<std::string> args) {
        // No leaderboard or social network is called here: a port nobody serves keeps them off the
        // default 47710 and 47720.
        args.insert(args.begin(), {ZC_GAME_BINARY, "--data-dir", data.string(), "--headless", "--board",
                                   "127.0.0.1:1", "--social", "127.0.0.1:1"});
        return args;
    };

    // A run far too long to end by itself holds the folder; once its start-up lines are in the
    // log it is frozen, so nothing it does can change the files while the second copy runs.
    BackgroundGame first(game({"--frames", "1000000000"}));
    ASSERT_GT(first.pid(), 0);
    ASSERT_TRUE(waitUntil([&] {
        return readAll(log).find("headless: no sound device") != std::string::npos;
    })) << readAll(log);
    first.signal(SIGSTOP);
    EXPECT_EQ(readAll(data / "zento-corvels.lock"), std::to_string(first.pid()) + "\n");
    // Damaged preferences would be moved aside by any copy that opened them.
    std::ofstream(data / "prefs.json") << "{\"coins\": not json";
    const std::string logBefore = readAll(log);

    auto second = runProcess(game({"--frames", "3"}), kHeadlessEnv);
    EXPECT_TRUE(second.exited);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.err.find("already runs with the data folder " + data.string()), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("--data-dir"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("process " + std::to_string(first.pid())), std::string::npos) << second.err;
    EXPECT_EQ(readAll(log), logBefore);
    EXPECT_EQ(readAll(data / "prefs.json"), "{\"coins\": not json");
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.json.")) << e.path();

    // The first copy dies without a chance to clean up; its lock file stays and blocks nobody.
    first.kill(SIGKILL);
    auto third = runProcess(game({"--frames", "3"}), kHeadlessEnv);
    EXPECT_EQ(third.exitCode, 0) << third.err;
    EXPECT_EQ(third.err.find("already runs"), std::string::npos) << third.err;
    EXPECT_GT(readAll(log).size(), logBefore.size()) << "the new copy writes the log";
    fs::remove_all(dir);
}

}  // namespace

// A writer process killed at random moments must leave a store that reads back whole: every key
// holds its old value or one the writer set, and together they are a state the writer passed
// through (a prefix of its writes), never a torn mix.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "services/prefs/FilePreferenceStore.h"
#include "tests/services/prefs/PrefsTestSupport.h"

namespace zc {
namespace {

namespace fs = std::filesystem;

// Each round's writer sets values base + 1, base + 2, ...; the bases keep rounds apart.
constexpr std::int32_t kRoundSpan = 1'000'000;
constexpr std::int32_t kMaxIterations = kRoundSpan - 1;
// Bounds the parent's polling so a stuck writer fails the test instead of hanging it.
constexpr long kMaxPolls = 2'000'000;

// One iteration writes these keys in this order.
struct Snapshot {
    std::optional<std::int32_t> coins;
    std::optional<std::string> name;
    std::optional<std::int32_t> xp;
};

[[noreturn]] void writeUntilKilled(const fs::path& file, std::int32_t base) {
    Log log;
    auto store = FilePreferenceStore::open(file, log);
    for (std::int32_t i = 1; i <= kMaxIterations; ++i) {
        const std::int32_t value = base + i;
        store->setInt("coins", value);
        store->setString("name", "n" + std::to_string(value));
        store->setInt("xp", value);
    }
    ::_exit(0);
}

// The writer only ever stores positive numbers, so -1 stands for an absent key.
Snapshot readSnapshot(const PreferenceStore& store) {
    Snapshot snapshot;
    if (store.getInt("coins", -1) != -1) snapshot.coins = store.getInt("coins", -1);
    snapshot.name = store.getString("name");
    if (store.getInt("xp", -1) != -1) snapshot.xp = store.getInt("xp", -1);
    return snapshot;
}

std::optional<std::int32_t> numberInName(const std::optional<std::string>& name) {
    if (!name || name->size() < 2 || (*name)[0] != 'n') return std::nullopt;
    try {
        return std::stoi(name->substr(1));
    } catch (...) {
        return std::nullopt;
    }
}

// Writes are counted from 1 in the round; the store after P writes holds, for the key written
// at `slot` of each iteration, the value of the last iteration whose write it covers.
// Narrows [low, high] to the P that are consistent with what the key holds.
::testing::AssertionResult narrow(const char* key, int slot, bool unchanged,
                                  std::optional<std::int32_t> value, std::int32_t base, long& low,
                                  long& high) {
    if (unchanged) {
        high = std::min<long>(high, slot);
        return ::testing::AssertionSuccess();
    }
    if (!value || *value <= base || *value > base + kMaxIterations)
        return ::testing::AssertionFailure() << key << " holds a value this round's writer never set";
    const long i = *value - base;
    low = std::max<long>(low, 3 * (i - 1) + slot + 1);
    high = std::min<long>(high, 3 * i + slot);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isAStateTheWriterPassed(const Snapshot& before, const Snapshot& now,
                                                   std::int32_t base) {
    long low = 0;
    long high = 3L * kMaxIterations;
    auto result = narrow("coins", 0, now.coins == before.coins, now.coins, base, low, high);
    if (result) result = narrow("name", 1, now.name == before.name, numberInName(now.name), base, low, high);
    if (result) result = narrow("xp", 2, now.xp == before.xp, now.xp, base, low, high);
    if (!result) return result;
    if (low > high)
        return ::testing::AssertionFailure()
               << "the keys mix different moments: coins " << now.coins.value_or(-1) << ", name "
               << now.name.value_or("-") << ", xp " << now.xp.value_or(-1);
    return ::testing::AssertionSuccess();
}

TEST(FilePreferenceStoreKillTest, AWriterKilledMidWriteLeavesAWholeStore) {
    test::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    // How many completed writes the parent watches before it kills the writer: from the very
    // first write to deep into a run, so kills land in different states of the store.
    const int killAfterChanges[] = {1, 2, 5, 9, 14, 22, 35};
    Snapshot before;

    int round = 0;
    for (int changesWanted : killAfterChanges) {
        ++round;
        const std::int32_t base = round * kRoundSpan;
        std::string seen = test::readFile(file);

        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0) << "fork failed";
        if (writer == 0) writeUntilKilled(file, base);

        int changes = 0;
        int status = 0;
        bool exitedByItself = false;
        for (long polls = 0; polls < kMaxPolls && changes < changesWanted; ++polls) {
            if (::waitpid(writer, &status, WNOHANG) == writer) {
                exitedByItself = true;
                break;
            }
            std::string now = test::readFile(file);
            if (now != seen) {
                ++changes;
                seen = std::move(now);
            }
        }
        // A few more looks at the file shift the moment of the kill within the next write.
        for (int extra = 0; extra < round * 5; ++extra) test::readFile(file);
        if (!exitedByItself) {
            ::kill(writer, SIGKILL);
            ASSERT_EQ(::waitpid(writer, &status, 0), writer);
            EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        EXPECT_GE(changes, 1) << "round " << round << ": the writer never changed the file";

        Log log;
        auto store = FilePreferenceStore::open(file, log);
        EXPECT_TRUE(test::linesAt(log, LogLevel::Error).empty()) << "round " << round << "\n"
                                                                 << test::dump(log);
        EXPECT_TRUE(test::filesStartingWith(dir.path(), "prefs.json.corrupt-").empty()) << "round " << round;
        EXPECT_TRUE(test::filesStartingWith(dir.path(), "prefs.json.tmp").empty()) << "round " << round;

        const Snapshot now = readSnapshot(*store);
        EXPECT_TRUE(isAStateTheWriterPassed(before, now, base)) << "round " << round;
        before = now;
    }
    EXPECT_TRUE(before.coins.has_value()) << "no writer ever got a value into the store";
}

}  // namespace
}  // namespace zc

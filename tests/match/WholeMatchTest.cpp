// Whole matches played by the auto-player on every device, through the same pointer input a
// person uses, on the real room hub: every device reaches game over, and whenever no event is on
// its way every device holds the same table.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "devices/LogTail.h"
#include "devices/Parting.h"
#include "match/PhotonManager.h"
#include "tests/match/HubTable.h"

namespace zc::testing {
namespace {

// Far more than a match takes (with 1.5 s turns, and players who often forget to call and are
// caught, one can run past an hour of game time); a match still running then is stuck.
constexpr float kMatchCapSeconds = 7200;

enum class Kind { PRIVATE, RANDOM };

struct MatchCase {
    const char* name;
    int people;
    Kind kind;
    std::uint64_t seed;
    std::size_t seats;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name << " seed " << c.seed;
}

class WholeMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WholeMatch, EveryDeviceFinishesWithTheSameTable) {
    const MatchCase& c = GetParam();
    HubTable t(c.people, c.seed);
    for (int i = 0; i < c.people; ++i) {
        AutoPlayerOptions options;
        options.seed = c.seed * 100 + static_cast<std::uint64_t>(i);
        if (c.kind == Kind::PRIVATE && i == 0) options.startWhenPlayers = c.people;
        options.thinkMin = 0.3f;
        options.thinkMax = 2.2f;
        options.callPercent = 40;
        options.catchPercent = 90;
        t.autoPlay(i, options);
    }
    if (c.kind == Kind::PRIVATE) {
        t.open(0, GameMode::CREATE_ROOM);
        ASSERT_TRUE(t.runUntil([&] { return t.inRoom(0); }, 2));
        for (int i = 1; i < c.people; ++i)
            t.open(i, GameMode::JOIN_ROOM, std::to_string(t.photon(0)->roomCode()));
    } else {
        for (int i = 0; i < c.people; ++i) {
            t.open(i, GameMode::MULTIPLAYER);
            t.run(0.5f);
        }
    }

    for (int i = 0; i < c.people; ++i) {
        t.photon(i)->TURN_DELAY = 1.5f;
        t.photon(i)->BOT_DELAY_MIN = 1;
        t.photon(i)->BOT_DELAY_MAX = 3;
    }
    long long comparisons = 0;
    std::string divergence;
    const auto allOver = [&] {
        for (int i = 0; i < c.people; ++i)
            if (!t.photon(i)->isGameOver()) return false;
        return true;
    };
    // The table is shared from the deal on; before it the seat list is each device's own view
    // of the waiting room, which room notices (not match events) keep up to date.
    const auto allDealt = [&] {
        for (int i = 0; i < c.people; ++i)
            if (!t.photon(i)->isGameStarted()) return false;
        return true;
    };
    const bool finished = t.runUntil(
        [&] {
            if (divergence.empty() && allDealt() && t.quiet()) {
                ++comparisons;
                std::vector<const devices::Device*> in;
                for (int i = 0; i < c.people; ++i) in.push_back(&t.harness().device(i));
                if (const auto k = devices::firstParted(in)) {
                    const int i = static_cast<int>(*k);
                    std::ostringstream out;
                    out << devices::describeParting(0, t.harness().device(0), i, t.harness().device(i),
                                                    t.world(0).time());
                    // What each device was doing when its table parted from the other's.
                    for (int d : {0, i})
                        out << "\n--- device " << d << "'s last log lines ---\n"
                            << devices::logTail(t.world(d), 25);
                    divergence = out.str();
                }
            }
            return allOver();
        },
        kMatchCapSeconds);

    EXPECT_EQ(divergence, "");
    ASSERT_TRUE(finished) << "still playing after " << kMatchCapSeconds << " s";
    EXPECT_GT(comparisons, 100);
    EXPECT_EQ(t.photon(0)->seatOrder().size(), c.seats);
    const auto& ranking = t.photon(0)->ranking();
    EXPECT_EQ(ranking.size(), c.seats);
    EXPECT_TRUE(t.photon(0)->table().handOf(ranking.front()).empty()) << "the first place emptied its hand";
    for (int i = 1; i < c.people; ++i) EXPECT_EQ(t.photon(i)->ranking(), ranking) << "device " << i;
}

std::vector<MatchCase> sweep() {
    std::vector<MatchCase> v;
    for (std::uint64_t s = 1; s <= 60; ++s) {
        v.push_back({"PrivateTwo", 2, Kind::PRIVATE, s, 2});
        v.push_back({"PrivateThree", 3, Kind::PRIVATE, s, 3});
        v.push_back({"RandomFour", 4, Kind::RANDOM, s, 4});
        v.push_back({"RandomTwoWithBots", 2, Kind::RANDOM, s, 4});
        v.push_back({"RandomAloneWithBots", 1, Kind::RANDOM, s, 4});
    }
    return v;
}
INSTANTIATE_TEST_SUITE_P(Sweep, WholeMatch, ::testing::ValuesIn(sweep()),
                         [](const ::testing::TestParamInfo<MatchCase>& param) {
                             return std::string(param.param.name) + "_seed" +
                                    std::to_string(param.param.seed);
                         });
}  // namespace
}  // namespace zc::testing

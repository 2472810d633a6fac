// The end of a match with two, three and four at the table: the podium while the seats fly onto
// it, then the result panel. Only the places somebody took show, as rows and as steps. One
// device with the real scene in a scripted room, drawn by the real headless backend; set
// ZC_TABLE_LOOKS_DIR to keep the PNGs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "tests/apps/LookShots.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;

// Plays that each match the card before: a run of reds from the first card R5, then yellows,
// then greens, changing colour on an equal value. The finisher plays every n-th card from the
// first, so with n at the table it runs out on play 6n + 1.
const std::vector<std::string> kChain{"R1", "R2", "R3", "R4", "R6", "R7", "R8", "R9", "Y9",
                                      "Y1", "Y2", "Y3", "Y4", "Y6", "Y7", "Y8", "G8", "G1",
                                      "G2", "G3", "G4", "G6", "G7", "G9", "B9"};
// A seventh card for the others, which they never get to play.
const std::vector<std::string> kSpare{"B1", "B2", "B3"};

struct Table {
    ScriptedRoomOptions options;
    ScriptedDeal deal;
    std::vector<std::pair<std::int32_t, std::string>> plays;
};

// `count` at the table; the local player sits after the dealer, so it moves first and wins.
// Turn order: the local player, then the seats after it, then the dealer (actor 2).
Table tableOf(int count) {
    const std::vector<ScriptedPerson> people{
        {2, "Rival", "Empty:3"}, {3, "Ada", "Empty:5"}, {4, "Bo", "Empty:7"}};
    Table t;
    t.options.others.assign(people.begin(), people.begin() + (count - 1));
    std::vector<std::int32_t> order{kMe};
    for (int a = 3; a <= count; ++a) order.push_back(a);
    order.push_back(2);

    t.deal.seats = {2, kMe};
    for (int a = 3; a <= count; ++a) t.deal.seats.push_back(a);
    std::vector<std::string> hands(order.size());
    const std::size_t plays = 6 * order.size() + 1;
    for (std::size_t p = 0; p < order.size(); ++p) {
        std::ostringstream hand;
        for (std::size_t i = p; i < plays; i += order.size()) hand << (hand.tellp() ? " " : "") << kChain[i];
        t.plays.push_back({order[p], hand.str()});
        if (p > 0) hand << " " << kSpare[p - 1];
        hands[p] = hand.str();
    }
    for (std::int32_t seat : t.deal.seats)
        for (std::size_t p = 0; p < order.size(); ++p)
            if (order[p] == seat) t.deal.hands.push_back(hands[p]);
    return t;
}

class ResultsLook : public ::testing::TestWithParam<int> {};

TEST_P(ResultsLook, OnlyThePlacesTakenShowOnThePodiumAndInTheResults) {
    const int count = GetParam();
    Table t = tableOf(count);
    ScriptedRoom room(t.options);
    LookShots shots(room.world(), std::to_string(count) + "-players");
    ASSERT_TRUE(shots.ready()) << shots.error();
    room.deal(t.deal);
    room.playRounds(t.plays);
    room.advance(1.1f);  // a number card ends the game a second after it is played
    PhotonManager& photon = room.photon();
    ASSERT_TRUE(photon.isGameOver());
    ASSERT_EQ(photon.ranking().size(), std::size_t(count));
    EXPECT_EQ(photon.ranking().front(), kMe);

    PhotonSceneRefs& s = photon.scene;
    for (std::size_t i = 0; i < 4; ++i) {
        const bool taken = i < std::size_t(count);
        EXPECT_EQ(s.podiumPlaces[i]->activeInHierarchy(), taken) << "podium place " << i + 1;
        EXPECT_EQ(s.rankRows[i]->activeSelf(), taken) << "result row " << i + 1;
        if (taken) {
            EXPECT_FALSE(s.rankNames[i]->text.empty()) << "result row " << i + 1;
        }
    }
    room.advance(3.8f);  // the seats have all but landed on their steps
    EXPECT_FALSE(s.resultPanel->activeSelf());
    Picture podium = shots.shoot("podium");
    ASSERT_NE(podium, nullptr);

    room.advance(1.5f);
    ASSERT_TRUE(s.resultPanel->activeSelf());
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(s.rankRows[i]->activeInHierarchy(), i < std::size_t(count)) << "result row " << i + 1;
    Picture results = shots.shoot("results");
    ASSERT_NE(results, nullptr);
}

INSTANTIATE_TEST_SUITE_P(AtTheTable, ResultsLook, ::testing::Values(2, 3, 4),
                         [](const auto& param) { return std::to_string(param.param) + "Players"; });

}  // namespace
}  // namespace zc::testing

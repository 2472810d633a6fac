// The last-card call on one device: when the ZENTO button is offered, the catch of a player who
// forgot to call, and the master catching for a bot that moves next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "match/PhotonManager.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;
constexpr std::int32_t kBot = 40;
// Red cards on the red first card, so every play of the rounds below is a legal one.
constexpr const char* kFiller = "R1 R2 R3 R4 R6 G9 B9";
constexpr const char* kRivalHand = "R1 R2 R3 R4 R6 R7 R8";

struct ButtonCase {
    const char* name;
    std::string kept;  // the device's hand once the rounds are played
    bool shown;
};

class ZentoButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ZentoButton, ShowsForTwoCardsWithOnePlayableAndCallsWhenPressed) {
    const ButtonCase& c = GetParam();
    const auto keptCount = static_cast<std::size_t>(std::count(c.kept.begin(), c.kept.end(), ' ') + 1);
    const std::string filler = firstCards(kFiller, 7 - keptCount);
    const std::string rival = firstCards(kRivalHand, 7 - keptCount);
    ScriptedRoom r;
    r.deal({{kRival, kMe}, {kRivalHand, c.kept + " " + filler}, "R5"});
    r.playRounds({{kMe, filler}, {kRival, rival}});
    ASSERT_EQ(r.photon().table().handOf(kMe).size(), keptCount);
    r.turn(kMe, ZentoColor::RED, 5);
    EXPECT_EQ(r.photon().zentoButtonShown(), c.shown);
    if (!c.shown) return;

    const auto mark = r.mark();
    ASSERT_TRUE(r.click(r.photon().scene.zentoButton));
    r.frame();
    EXPECT_FALSE(r.photon().zentoButtonShown());
    ASSERT_EQ(r.codesSince(mark), (std::vector<std::uint8_t>{42, 49}));
    EXPECT_EQ(words(r.raisedSince(mark)[0].payload), std::vector<std::int32_t>{kMe});
    EXPECT_EQ(std::get<std::string>(r.raisedSince(mark)[1].payload), "ZENTO:1");
    EXPECT_EQ(r.photon().table().challengeZentoPlayerId, kMe);

    // The call is used up by the play that follows it: nobody may be caught.
    ASSERT_TRUE(r.press(r.handCard(r.inHand(kMe, "R7"))));
    r.dragBy({0, 0.8f});
    r.release();
    r.frame();
    EXPECT_EQ(r.photon().table().handOf(kMe).size(), 1u);
    EXPECT_EQ(r.photon().table().challengeZentoPlayerId, NO_CHALLENGE_PLAYER_ID);
}

INSTANTIATE_TEST_SUITE_P(Hands, ZentoButton,
                         ::testing::Values(ButtonCase{"twoCardsOnePlayable", "R7 G3", true},
                                           ButtonCase{"twoCardsNonePlayable", "G4 G3", false},
                                           ButtonCase{"threeCardsOnePlayable", "R7 G3 Y2", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ZentoButtonLate, APressAfterTheTurnRanOutCallsForNobody) {
    ScriptedRoom r;
    r.deal({{kRival, kMe}, {kRivalHand, "R7 G3 " + firstCards(kFiller, 5)}, "R5"});
    r.playRounds({{kMe, firstCards(kFiller, 5)}, {kRival, firstCards(kRivalHand, 5)}});
    r.turn(kMe, ZentoColor::RED, 5);
    ASSERT_TRUE(r.photon().zentoButtonShown());
    auto mark = r.mark();
    r.advance(r.photon().TURN_DELAY + 0.2f);
    ASSERT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{48});
    ASSERT_EQ(r.photon().table().currentPlayer(), kRival);

    // The turn has passed to the rival: a press now must not call for it, nor for anybody.
    const auto digest = r.photon().table().digest();
    mark = r.mark();
    r.click(r.photon().scene.zentoButton);
    r.frame();
    EXPECT_TRUE(r.codesSince(mark).empty());
    EXPECT_EQ(r.photon().table().digest(), digest);
}

// The rival moves first; after five rounds both hold two cards and the rival is to move.
void rivalDownToTwo(ScriptedRoom& r) {
    r.deal({{kMe, kRival}, {kFiller, kRivalHand}, "R5"});
    r.playRounds({{kRival, "R1 R2 R3 R4 R6"}, {kMe, "R1 R2 R3 R4 R6"}});
    ASSERT_EQ(r.photon().table().currentPlayer(), kRival);
    ASSERT_EQ(r.photon().table().handOf(kRival).size(), 2u);
}

TEST(ZentoCatch, AForgottenCallOffersTheCatchForFiveSeconds) {
    ScriptedRoom r;
    rivalDownToTwo(r);
    const auto mark = r.mark();
    r.play(kRival, "R7");
    EXPECT_TRUE(r.photon().challengeButtonShown());
    EXPECT_EQ(r.photon().table().challengeZentoPlayerId, kRival);
    r.advance(4.8f);
    EXPECT_TRUE(r.photon().challengeButtonShown());
    r.advance(0.4f);
    EXPECT_FALSE(r.photon().challengeButtonShown());
    EXPECT_TRUE(r.codesSince(mark).empty());
}

TEST(ZentoCatch, TheCatchButtonSendsTheChallengeOnceAndTheMastersFineLands) {
    ScriptedRoom r;
    rivalDownToTwo(r);
    r.play(kRival, "R7");
    const auto mark = r.mark();
    ASSERT_TRUE(r.click(r.photon().scene.challengeButton));
    r.frame();
    ASSERT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{45})
        << "a device that is not master fines nobody";
    EXPECT_EQ(words(r.raisedSince(mark)[0].payload), std::vector<std::int32_t>{kRival});
    EXPECT_FALSE(r.photon().challengeButtonShown());
    EXPECT_EQ(r.photon().table().lastChallengedPlayerId, kRival);

    const std::vector<std::int32_t> pile = r.photon().table().zentoCards;
    r.send(FinePlayer{kRival, {pile[0], pile[1]}});
    EXPECT_EQ(r.photon().table().handOf(kRival).size(), 3u);
    // A second catch of the same player before the next play changes nothing.
    const auto digest = r.photon().table().digest();
    r.send(ChallengeZentoPlayer{kRival}, kMe);
    EXPECT_EQ(r.photon().table().digest(), digest);
}

TEST(ZentoCatch, NoCatchIsOfferedAfterACall) {
    ScriptedRoom r;
    rivalDownToTwo(r);
    r.send(SayZento{kRival}, kRival);
    r.play(kRival, "R7");
    r.frame();
    EXPECT_FALSE(r.photon().challengeButtonShown());
    EXPECT_EQ(r.photon().table().challengeZentoPlayerId, NO_CHALLENGE_PLAYER_ID);
}

TEST(ZentoCatch, ACatchAfterTheCaughtPlayersLastCardFinesNobody) {
    ScriptedRoomOptions options;
    options.masterActor = kMe;
    ScriptedRoom r(options);
    rivalDownToTwo(r);
    r.play(kRival, "R7");
    ASSERT_TRUE(r.photon().challengeButtonShown());
    // The device's player draws instead of playing, and the offer stays open.
    r.send(FromDeckToPlayer{kMe, r.photon().table().zentoCards.front()}, kMe);
    r.play(kRival, "R8");  // out: the game ends a second later
    const auto mark = r.mark();
    ASSERT_TRUE(r.click(r.photon().scene.challengeButton));
    r.advance(1.2f);
    ASSERT_TRUE(r.photon().isGameOver());
    for (const std::uint8_t code : r.codesSince(mark))
        EXPECT_NE(code, 46) << "a player out of cards is not fined";
    EXPECT_TRUE(r.photon().table().handOf(kRival).empty());
    EXPECT_EQ(r.photon().ranking(), (std::vector<std::int32_t>{kRival, kMe}));
}

TEST(ZentoCatch, ADeviceThatIsNotMasterOffersTheCatchEvenWhenABotMovesNext) {
    ScriptedRoom r;  // the rival is master and runs the bot
    r.send(OfflinePlayerJoined{kRival, kBot, 0}, kRival);
    r.deal({{kMe, kRival, kBot}, {kFiller, kRivalHand, "Y1 Y2 Y3 Y4 Y6 Y8 Y9"}, "R5"});
    r.playRounds({{kRival, "R1 R2 R3 R4 R6"}, {kBot, "Y1 Y2 Y3 Y4 Y6"}, {kMe, "R1 R2 R3 R4 R6"}});
    ASSERT_EQ(r.photon().table().currentPlayer(), kRival);
    const auto mark = r.mark();
    r.play(kRival, "R7");
    ASSERT_EQ(r.photon().table().currentPlayer(), kBot);
    EXPECT_TRUE(r.photon().challengeButtonShown());
    EXPECT_TRUE(r.codesSince(mark).empty()) << "only the master catches for the bot";
    // The master's catch for its bot arrives and closes the offer.
    r.send(ChallengeZentoPlayer{kRival}, kRival);
    EXPECT_FALSE(r.photon().challengeButtonShown());
}

TEST(ZentoCatch, TheMasterCatchesAtOnceForTheBotToMoveNextAndFines) {
    ScriptedRoomOptions options;
    options.masterActor = kMe;
    options.others = {};
    ScriptedRoom r(options);
    // The bot thinks for ever, so the only moves are the scripted ones.
    r.photon().BOT_DELAY_MIN = r.photon().BOT_DELAY_MAX = 100000;
    r.send(OfflinePlayerJoined{kMe, kBot, 0}, kMe);
    r.deal({{kBot, kMe}, {kRivalHand, "R7 G3 R1 R2 R3 R4 R6"}, "R5"});
    r.playRounds({{kMe, "R1 R2 R3 R4 R6"}, {kBot, "R1 R2 R3 R4 R6"}});
    r.advance(0.6f);
    ASSERT_TRUE(r.photon().isLocalTurn());
    ASSERT_TRUE(r.photon().zentoButtonShown());

    const std::vector<std::int32_t> pile = r.photon().table().zentoCards;
    const std::int32_t seven = r.inHand(kMe, "R7");
    const auto mark = r.mark();
    ASSERT_TRUE(r.press(r.handCard(seven)));
    r.dragBy({0, 0.8f});
    r.release();
    r.advance(0.1f);
    // The play, the bot's turn, the catch, and the fine from the top of the pile.
    ASSERT_EQ(r.codesSince(mark), (std::vector<std::uint8_t>{33, 30, 31, 45, 46}));
    const auto sent = r.raisedSince(mark);
    EXPECT_EQ(words(sent[0].payload), (std::vector<std::int32_t>{kMe, seven}));
    EXPECT_EQ(words(sent[3].payload), std::vector<std::int32_t>{kMe});
    EXPECT_EQ(words(sent[4].payload), (std::vector<std::int32_t>{kMe, pile[0], pile[1]}));
    EXPECT_EQ(r.photon().table().handOf(kMe).size(), 3u);
    EXPECT_EQ(r.photon().handObjects().size(), 3u);
}

}  // namespace
}  // namespace zc::testing

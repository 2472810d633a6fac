// What a device that is not the master keeps of the master's part of the steps it ran: settled
// by the master's own events, sent by this device if it takes over first.
#include <gtest/gtest.h>

#include "match/OwedMasterSends.h"

namespace zc {
namespace {

// An event of the code whose first word is `word`, the rest zero: what is owed is told apart by code.
Announcement send(EventCode code, std::int32_t word) {
    for (std::vector<std::int32_t> words{word}; words.size() <= 8; words.push_back(0))
        if (auto event = eventFromWords(code, words)) return {*event, Sender::MASTER};
    ADD_FAILURE() << "no event of code " << static_cast<int>(code);
    return {};
}

std::vector<EventCode> codes(const std::vector<Announcement>& sends) {
    std::vector<EventCode> out;
    for (const auto& a : sends) out.push_back(a.code());
    return out;
}

TEST(OwedMasterSends, TheMastersEventsSettleWhatWasOwedInOrder) {
    OwedMasterSends owed;
    owed.owe(send(EventCode::SEND_DRAW_PILE, 1));
    owed.owe(send(EventCode::DRAW_TWO_CARD, 2));
    owed.owe(send(EventCode::PLAYER_TURN, 3));
    owed.owe(send(EventCode::HIGHLIGHT_CARD, 4));

    owed.masterSent(EventCode::SEND_DRAW_PILE, false);
    owed.masterSent(EventCode::DRAW_TWO_CARD, false);
    // The master left here: the turn it handed on is what the room still misses, payload and all.
    const auto rest = owed.takeAll();
    EXPECT_EQ(codes(rest), (std::vector{EventCode::PLAYER_TURN, EventCode::HIGHLIGHT_CARD}));
    EXPECT_EQ(rest[0].words(), (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(owed.empty());
}

TEST(OwedMasterSends, AnEventTheMasterPassedOverIsNotOwedAnyMore) {
    OwedMasterSends owed;
    owed.owe(send(EventCode::PLAYER_SKIPPED, 1));
    owed.owe(send(EventCode::PLAYER_TURN, 2));
    owed.masterSent(EventCode::PLAYER_TURN, false);
    EXPECT_TRUE(owed.empty());
    // Events the master makes on its own (bot moves) settle nothing and are no credit.
    owed.masterSent(EventCode::PUSHED_ZENTO_CARD, false);
    EXPECT_FALSE(owed.covered(EventCode::PUSHED_ZENTO_CARD));
}

TEST(OwedMasterSends, WhileSettlingTheMastersEarlyEventsCoverTheStepStillToRun) {
    OwedMasterSends owed;
    owed.masterSent(EventCode::PLAYER_TURN, true);
    owed.masterSent(EventCode::HIGHLIGHT_CARD, true);
    EXPECT_TRUE(owed.covered(EventCode::PLAYER_TURN));
    EXPECT_FALSE(owed.covered(EventCode::PLAYER_TURN));  // one credit, used once
    owed.clearCredits();
    EXPECT_FALSE(owed.covered(EventCode::HIGHLIGHT_CARD));
}

TEST(OwedMasterSends, AMasterThatNeverAnswersCostsABoundedList) {
    OwedMasterSends owed;
    for (int i = 0; i < 1000; ++i) owed.owe(send(EventCode::PLAYER_TURN, i));
    ASSERT_EQ(owed.size(), OwedMasterSends::kMaxOwed);
    EXPECT_EQ(owed.takeAll().back().words(), (std::vector<std::int32_t>{999}));
}

}  // namespace
}  // namespace zc

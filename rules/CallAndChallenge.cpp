#include "rules/CallAndChallenge.h"

#include <charconv>
#include <utility>

#include "rules/BotPlayer.h"
#include "rules/Drawing.h"
#include "rules/Legality.h"
#include "rules/TurnOrder.h"

namespace zc {

namespace {

// The size of each penalty: a fine for a forgotten call, the draw four's player caught holding the colour,
// a challenger who lost, and an accepted draw four.
constexpr int kFineCards = 2;
constexpr int kCaughtDrawFourCards = 4;
constexpr int kLostChallengeCards = 6;
constexpr int kAcceptedDrawFourCards = 4;

// The penalty event of a code: the player, then the ids drawn.
MatchEvent penaltyEvent(EventCode code, std::int32_t playerId, std::vector<std::int32_t> ids) {
    switch (code) {
        case EventCode::DRAW_FOUR_CARDS:
            return DrawFourCards{playerId, std::move(ids)};
        case EventCode::DRAW_SIX_CARDS:
            return DrawSixCards{playerId, std::move(ids)};
        case EventCode::NO_CHALLENGE:
            return NoChallenge{playerId, std::move(ids)};
        default:
            return FinePlayer{playerId, std::move(ids)};
    }
}

// Draws `count` penalty ids on this device and appends the event carrying them to the step; a rebuild's
// SEND_DRAW_PILE goes first so every receiver holds the rebuilt pile before taking the ids.
StepResult sendPenalty(ZentoTable& table, EventCode code, std::int32_t playerId, int count, Sender by,
                       RandomSource& random) {
    PenaltyDraw draw = drawPenaltyCards(table, count, random);
    StepResult result = std::move(draw.result);
    result.cardsTakenBy = playerId;
    result.cardsTaken.assign(draw.ids.begin(), draw.ids.end());
    // The ids themselves go into the event.
    result.sends.emplace_back(penaltyEvent(code, playerId, std::move(draw.ids)), by);
    return result;
}

void clearDrawFour(ZentoTable& table) {
    table.hasSameColorCards = SAME_COLOR_CARDS_UNSET;
    table.draw4SentPlayerId = NO_DRAW4_SENT_PLAYER_ID;
}

// The answering player lost its turn: one step, and the master announces the next one against the top
// card (the chosen colour and the draw four's value).
void passTurnAfterPenalty(ZentoTable& table, StepResult& result) {
    updateGamePlayerIndex(table);
    if (table.currentZentoCard) handTurnOn(table, matchTopCard(*table.currentZentoCard), result);
}

}  // namespace

StepResult sayZento(const ZentoTable& table) {
    // One named result for every path, so that returning it is never a move.
    StepResult result;
    const auto player = table.currentPlayer();
    if (!player) {
        result.ignored = true;
        result.reason = "sayZento: no player to move";
        return result;
    }
    result.sends.emplace_back(SayZento{*player}, Sender::THIS_DEVICE);
    return result;
}

void addAutomaticCall(const ZentoTable& table, StepResult& draw) {
    if (!draw.saysZentoAutomatically || !draw.drawnCardPlayed || draw.sends.empty()) return;
    StepResult call = sayZento(table);
    if (call.ignored) return;
    draw.sends.insert(draw.sends.end() - 1, call.sends.begin(), call.sends.end());
}

std::string zentoMessageText(std::string_view message, std::int32_t playerId) {
    std::string text(message);
    text += ':';
    text += std::to_string(playerId);
    return text;
}

std::optional<ZentoMessage> parseZentoMessage(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view idText = text.substr(colon + 1);
    std::int32_t id = 0;
    const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (ec != std::errc{} || end != idText.data() + idText.size() || idText.empty()) return std::nullopt;
    return ZentoMessage{std::string(text.substr(0, colon)), id};
}

void lapseCallAtTurn(ZentoTable& table, std::int32_t playerId) {
    if (table.challengeZentoPlayerId == playerId && table.handOf(playerId).size() != 1)
        table.challengeZentoPlayerId = NO_CHALLENGE_PLAYER_ID;
}

StepResult onSayZento(ZentoTable& table, std::int32_t playerId) {
    // A call is made on one's own turn, just before the play it is for: with two cards by the button,
    // with one before a drawn card is played at once. Any other would stand ready to cover a later play.
    if (table.currentPlayer() != playerId) return StepResult::ignoredBecause("a call out of turn");
    const std::size_t held = table.handOf(playerId).size();
    if (held != 1 && held != 2)
        return StepResult::ignoredBecause("a call from a hand of neither one nor two cards");
    table.challengeZentoPlayerId = playerId;
    StepResult result;
    result.messages.push_back("ZENTO");
    return result;
}

CallCheck canChallengeZentoPlayer(ZentoTable& table, std::int32_t playerId,
                                  const std::vector<std::int32_t>& cards) {
    CallCheck check;
    if (cards.size() != 1) return check;
    if (playerId == table.challengeZentoPlayerId) {
        // It called: the call is used up.
        table.challengeZentoPlayerId = NO_CHALLENGE_PLAYER_ID;
        return check;
    }
    table.challengeZentoPlayerId = playerId;
    check.catchable = true;
    const auto next = table.currentPlayer();
    if (next && IsPlayerBot(*next)) {
        check.botChallenges = true;
        check.result.sends.emplace_back(ChallengeZentoPlayer{playerId}, Sender::MASTER);
    }
    return check;
}

StepResult challengeZentoPlayer(const ZentoTable& table) {
    if (!table.isSeated(table.challengeZentoPlayerId))
        return StepResult::ignoredBecause("challengeZentoPlayer: nobody to catch");
    StepResult result;
    result.sends.emplace_back(ChallengeZentoPlayer{table.challengeZentoPlayerId}, Sender::THIS_DEVICE);
    return result;
}

ZentoCatch onZentoCatch(ZentoTable& table, std::int32_t challengedId) {
    ZentoCatch caught;
    // Only the player who kept one card without calling can be caught, and only while it still holds
    // that one card: not a caller, not a player with more or no cards, nobody after a catch.
    const char* why = nullptr;
    if (!table.isSeated(challengedId))
        why = "a catch of a player who is not seated";
    else if (challengedId != table.challengeZentoPlayerId)
        why = "a catch of a player who may not be caught (it called, or was caught already)";
    else if (table.handOf(challengedId).size() != 1)
        why = "a catch of a player who does not hold exactly one card";
    if (why) {
        caught.result = StepResult::ignoredBecause(why);
        return caught;
    }
    table.challengeZentoPlayerId = NO_CHALLENGE_PLAYER_ID;
    // Fined for that play already (the fine's memory lasts until the next PUSHED_ZENTO_CARD): the catch is
    // spent, and nobody is fined twice.
    if (challengedId == table.lastChallengedPlayerId) return caught;
    table.lastChallengedPlayerId = challengedId;
    caught.finedPlayerId = challengedId;
    return caught;
}

std::optional<std::int32_t> onChallengeZentoPlayer(ZentoTable& table, std::int32_t challengedId) {
    return onZentoCatch(table, challengedId).finedPlayerId;
}

StepResult finePlayer(ZentoTable& table, std::int32_t playerId, RandomSource& random) {
    if (!table.isSeated(playerId)) return StepResult::ignoredBecause("finePlayer: player not at the table");
    return sendPenalty(table, EventCode::FINE_PLAYER, playerId, kFineCards, Sender::MASTER, random);
}

StepResult onFinePlayer(ZentoTable& table, std::int32_t playerId, const std::vector<std::int32_t>& ids) {
    // Only the master fines (the event table sees to that), the player whose catch it took. The
    // catch's record is not asked again here: the next play clears it, and that play may reach
    // the room before the master's fine does, which must still land.
    StepResult result = takeCardsIntoHand(table, playerId, kFineCards, ids);
    if (!result.ignored) result.messages.push_back("DRAW 2 CARDS");
    return result;
}

DrawFourAnswer challengeYesClicked(ZentoTable& table, RandomSource& random) {
    DrawFourAnswer answer;
    const auto answering = table.currentPlayer();
    if (!answering) {
        answer.result = StepResult::ignoredBecause("challengeYesClicked: no answering player");
    } else if (table.hasSameColorCards == 0) {
        // "Challenge failed..Player receive 6 cards"
        answer.result = sendPenalty(table, EventCode::DRAW_SIX_CARDS, *answering, kLostChallengeCards,
                                    Sender::THIS_DEVICE, random);
    } else if (table.hasSameColorCards == 1 && table.draw4SentPlayerId != NO_DRAW4_SENT_PLAYER_ID) {
        // "Challenge success..Sender receive 4 cards"
        answer.result = sendPenalty(table, EventCode::DRAW_FOUR_CARDS, table.draw4SentPlayerId,
                                    kCaughtDrawFourCards, Sender::THIS_DEVICE, random);
        answer.answererPlaysNow = *answering;
    } else {
        answer.result = StepResult::ignoredBecause("challengeYesClicked: no draw four to challenge");
    }
    return answer;
}

DrawFourAnswer challengeNoClicked(ZentoTable& table, RandomSource& random) {
    DrawFourAnswer answer;
    const auto answering = table.currentPlayer();
    if (!answering) {
        answer.result = StepResult::ignoredBecause("challengeNoClicked: no answering player");
        return answer;
    }
    if (!drawFourAnswerPending(table)) {
        answer.result = StepResult::ignoredBecause("challengeNoClicked: no draw four to answer");
        return answer;
    }
    answer.result = sendPenalty(table, EventCode::NO_CHALLENGE, *answering, kAcceptedDrawFourCards,
                                Sender::THIS_DEVICE, random);
    return answer;
}

namespace {

// Why an answer to a draw four does not fit the table, or nullptr. Each answer is one outcome of the
// challenge the table already knows: a won challenge fines the draw four's player, a lost one and an
// accepted draw four the answering player, who is the one to move.
const char* drawFourAnswerRefusal(const ZentoTable& table, EventCode code, std::int32_t playerId) {
    if (!drawFourAnswerPending(table)) return "no draw four is waiting for its answer";
    switch (code) {
        case EventCode::DRAW_FOUR_CARDS:
            if (table.hasSameColorCards != 1) return "the draw four was fair: a challenge cannot win";
            if (playerId != table.draw4SentPlayerId) return "the penalty is not for the draw four's player";
            return nullptr;
        case EventCode::DRAW_SIX_CARDS:
            if (table.hasSameColorCards != 0) return "the draw four was not fair: a challenge cannot lose";
            [[fallthrough]];
        default:
            if (table.currentPlayer() != playerId) return "the penalty is not for the answering player";
            return nullptr;
    }
}

}  // namespace

StepResult onDrawFourCards(ZentoTable& table, std::int32_t drawerId, const std::vector<std::int32_t>& ids) {
    if (const char* why = drawFourAnswerRefusal(table, EventCode::DRAW_FOUR_CARDS, drawerId))
        return StepResult::ignoredBecause(why);
    StepResult result = takeCardsIntoHand(table, drawerId, kCaughtDrawFourCards, ids);
    if (result.ignored) return result;
    clearDrawFour(table);
    result.messages.push_back("DRAW 4 CARDS");
    return result;
}

StepResult onDrawSixCards(ZentoTable& table, std::int32_t challengerId,
                          const std::vector<std::int32_t>& ids) {
    if (const char* why = drawFourAnswerRefusal(table, EventCode::DRAW_SIX_CARDS, challengerId))
        return StepResult::ignoredBecause(why);
    StepResult result = takeCardsIntoHand(table, challengerId, kLostChallengeCards, ids);
    if (result.ignored) return result;
    clearDrawFour(table);
    result.messages.push_back("DRAW 6 CARDS");
    passTurnAfterPenalty(table, result);
    return result;
}

StepResult onNoChallenge(ZentoTable& table, std::int32_t answererId, const std::vector<std::int32_t>& ids) {
    if (const char* why = drawFourAnswerRefusal(table, EventCode::NO_CHALLENGE, answererId))
        return StepResult::ignoredBecause(why);
    StepResult result = takeCardsIntoHand(table, answererId, kAcceptedDrawFourCards, ids);
    if (result.ignored) return result;
    // The answering device cleared only the held-colour flag; every copy does the same.
    table.hasSameColorCards = SAME_COLOR_CARDS_UNSET;
    result.messages.push_back("DRAW 4 CARDS");
    passTurnAfterPenalty(table, result);
    return result;
}

std::string_view challengeMessage(EventCode code) {
    switch (code) {
        case EventCode::DRAW_FOUR_CARDS:
            return "CHALLENGE SUCCESSFUL";
        case EventCode::DRAW_SIX_CARDS:
            return "CHALLENGE FAILED";
        default:
            return {};
    }
}

}  // namespace zc

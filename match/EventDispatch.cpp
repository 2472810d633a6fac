// Receiving and sending match events. Everything that arrives passes the codec's checks before a
// handler sees it; what fails them is logged and dropped, on every device alike, so the tables
// stay equal. Rule steps report what to send; only the master sends what the master decides.
#include <type_traits>
#include <variant>

#include "engine/Overloaded.h"
#include "engine/World.h"
#include "match/EventPermits.h"
#include "match/EventTable.h"
#include "match/MasterRole.h"
#include "match/PhotonManager.h"
#include "rules/ApplyEvent.h"
#include "rules/Seats.h"

namespace zc {

namespace {

// What the master may send for the first card before a device's own first card has landed.
bool isFirstCardEffect(EventCode code) {
    switch (code) {
        case EventCode::PLAYER_TURN:
        case EventCode::HIGHLIGHT_CARD:
        case EventCode::PLAYER_SKIPPED:
        case EventCode::DRAW_TWO_CARD:
        case EventCode::SEND_DRAW_PILE:
        case EventCode::CHOOSE_COLOR:
            return true;
        default:
            return false;
    }
}

}  // namespace

DecodeContext PhotonManager::decodeContext() {
    decodePlayers_.clear();
    DecodeContext context;
    if (auto* service = rooms()) {
        for (const auto& p : service->players()) {
            decodePlayers_.push_back(p.actorNumber);
            if (p.isMaster) context.masterId = p.actorNumber;
            if (p.actorNumber == master_->previousMaster()) context.previousMasterId = p.actorNumber;
        }
    }
    for (const std::int32_t id : table_.zentoPlayers) decodePlayers_.push_back(id);
    for (const auto& [id, identity] : botIdentities()) decodePlayers_.push_back(id);
    // Events sent before their sender heard of a departure still name the leaver; they are
    // redirected to the seat's new holder after decoding.
    for (const auto& [id, departure] : master_->departures()) decodePlayers_.push_back(id);
    context.players = decodePlayers_;
    return context;
}

void PhotonManager::OnEvent(std::uint8_t code, const rooms::Payload& payload, std::int32_t senderActor) {
    ++eventsHandled_;
    switch (route(code)) {
        case EventRoute::Ignored:
            // SYNCH_MAX_PLAYERS is ours and nobody acts on it; any other code is not the game's.
            if (!findEventShape(code)) refuseEvent("Ignored event code " + std::to_string(code));
            return;
        case EventRoute::Chat: {
            const DecodeResult decoded = decode(code, payload, senderActor, decodeContext());
            if (const auto* e = std::get_if<MatchEvent>(&decoded)) {
                if (const auto* chat = std::get_if<SendMessage>(e)) ChatMessage(chat->text, senderActor);
            } else if (const auto* drop = std::get_if<DecodeDrop>(&decoded)) {
                refuseEvent("Dropped event: " + drop->reason);
            }
            return;
        }
        case EventRoute::Game:
            break;
    }
    const DecodeContext context = decodeContext();
    const DecodeResult decoded = decode(code, payload, senderActor, context);
    if (const auto* drop = std::get_if<DecodeDrop>(&decoded)) {
        refuseEvent("Dropped event: " + drop->reason);
        return;
    }
    const auto* event = std::get_if<MatchEvent>(&decoded);
    if (!event) {
        refuseEvent("Ignored event code " + std::to_string(code));  // 28: inside the game's range, unused
        return;
    }
    // What this device still owes of the first card is due before anything else reads the table:
    // its flight runs on this device's own clock, and an event must find the same table everywhere.
    settleFirstCard();
    const bool fromMaster = context.isMaster(senderActor);
    if (fromMaster && senderActor != thisPlayerId_)
        master_->owed().masterSent(static_cast<EventCode>(code),
                                   tableSettling() && isFirstCardEffect(static_cast<EventCode>(code)));
    if (code == static_cast<std::uint8_t>(EventCode::SEND_DRAW_PILE) && senderActor == thisPlayerId_)
        master_->restockBack();  // accepted or refused, it is back
    MatchEvent redirected = *event;
    redirectDeparted(redirected);
    if (const auto why = permitRefusalFor(code, payload, redirected, senderActor, fromMaster)) {
        refuseEvent("Refused " + std::string(findEventShape(code)->name) + " from " +
                    std::to_string(senderActor) + ": " + *why);
        return;
    }
    handleZentoEvent(redirected, senderActor);
    restockDrawPile();
}

std::optional<std::string> PhotonManager::permitRefusalFor(std::uint8_t code, const rooms::Payload& payload,
                                                           const MatchEvent& event, std::int32_t senderId,
                                                           bool fromMaster) const {
    const EventShape* row = findEventShape(code);
    if (!row) return std::nullopt;
    std::span<const std::int32_t> words;
    if (const auto* list = std::get_if<std::vector<std::int32_t>>(&payload)) words = *list;
    PermitContext context;
    context.table = &table_;
    context.phase = phaseOf(table_, seatListArrived_, IsGameStarted);
    context.colorChooserId = colorChooserPlayerId;
    context.senderIsMaster = fromMaster;
    // A leaver's events still on their way speak for the bot that took the seat.
    const std::int32_t bot = botForDeparted(senderId);
    return permitRefusal(*row, words, namedPlayerOf(event), bot != 0 ? bot : senderId, context);
}

void PhotonManager::refuseEvent(const std::string& text) {
    ++eventsRefused_;
    warnLine(text);
}

void PhotonManager::settleFirstCard() {
    if (isInvoking("beginGame")) {
        cancelInvoke("beginGame");
        beginGame();
    }
    if (IsBeginCard) onFirstCardArrived();
}

void PhotonManager::handleZentoEvent(const MatchEvent& event, std::int32_t /*senderId*/) {
    const bool wasHandling = handlingEvent_;
    handlingEvent_ = true;
    std::visit(Overloaded{
                   [&](const SendPlayerZentoCards& e) { onPlayerCards(e); },
                   [&](const DrawnBeginCard& e) { onDrawnBeginCard(e); },
                   [&](const SendDrawPile& e) { onDrawPile(e); },
                   [&](const SendZentoPlayersList& e) {
                       const StepResult seats = applyTo(table_, *cardTable, e, *random_);
                       if (seats.ignored) logLine(seats.reason);
                       seatListArrived_ = true;
                   },
                   [&](const DrawTwoCard& e) { onDrawTwoCard(e); },
                   [&](const PlayerTurn& e) { onPlayerTurn(e); },
                   [&](const HighlightCard& e) { onHighlightCard(e); },
                   [&](const ChooseColor& e) { onChooseColor(e.playerId); },
                   [&](const PushedZentoCard& e) { onPushedZentoCard(e); },
                   [&](const BeginGame&) { onBeginGame(); },
                   [&](const ColorChoosen& e) { onColorChoosen(e); },
                   [&](const FromDeckToPlayer& e) { onFromDeckToPlayer(e); },
                   [&](const FromDeckToDiscardPile& e) { onFromDeckToDiscardPile(e); },
                   [&](const PushedWildFourCard& e) { onPushedWild(e); },
                   [&](const DrawFourCards& e) {
                       onPenaltyCards(event, e.playerId, e.cardIds, EventCode::DRAW_FOUR_CARDS);
                   },
                   [&](const DrawSixCards& e) {
                       onPenaltyCards(event, e.playerId, e.cardIds, EventCode::DRAW_SIX_CARDS);
                   },
                   [&](const NoChallenge& e) {
                       onPenaltyCards(event, e.playerId, e.cardIds, EventCode::NO_CHALLENGE);
                   },
                   [&](const SayZento& e) { onSayZento(e); },
                   [&](const PushedWildCard& e) { onPushedWild(e); },
                   [&](const OfflinePlayerJoined& e) { onOfflinePlayerJoined(e); },
                   [&](const struct ChallengeZentoPlayer& e) { onChallengeZentoPlayer(e); },
                   [&](const struct FinePlayer& e) {
                       onPenaltyCards(event, e.playerId, e.cardIds, EventCode::FINE_PLAYER);
                   },
                   [&](const PlayerSkipped& e) { onPlayerSkipped(e.playerId); },
                   [&](const PlayerTurnEnds& e) { onPlayerTurnEnds(e); },
                   [&](const SendZentoMessage& e) { onZentoMessage(e); },
                   [&](const SynchMaxPlayers&) {},  // nobody acts on it
                   [&](const SendMessage&) {},      // routed to the chat before this
               },
               event);
    handlingEvent_ = wasHandling;
}

bool PhotonManager::raise(const MatchEvent& event) {
    auto* service = rooms();
    if (!service || !service->isInRoom()) return false;
    // Checked as strictly as on arrival: what the receivers would drop is never sent.
    const EncodeResult checked = encodeChecked(event, thisPlayerId_, decodeContext());
    const auto* encoded = std::get_if<EncodedEvent>(&checked);
    if (!encoded) {
        warnLine("Refused to send: " + std::get<DecodeDrop>(checked).reason);
        return false;
    }
    ++eventsRaised_;
    service->raiseEvent(static_cast<std::uint8_t>(encoded->code), encoded->payload, true);
    return true;
}

void PhotonManager::sendResult(const StepResult& result) {
    auto* service = rooms();
    if (!service || !service->isInRoom()) return;
    const bool master = service->isMasterClient();
    for (const auto& a : result.sends) {
        if (a.by == Sender::MASTER) {
            if (master_->owed().covered(a.code()))
                continue;  // the master sent it before this device ran the step
            if (!master) {
                master_->owed().owe(a);
                continue;
            }
            // Speaking as master for the table as it is now: anything still owed from before was
            // either sent by the master before the hand-over or is overtaken by this step.
            master_->owed().takeAll();
        }
        if (!raise(a.event)) continue;
        // Every call, a person's, a bot's or an automatic one, shows its text at the caller's seat.
        if (const auto* call = std::get_if<SayZento>(&a.event))
            raise(SendZentoMessage{"ZENTO", call->playerId});
    }
}

void PhotonManager::showMessages(const StepResult& result) {
    for (const auto& text : result.messages) showTableMessage(text);
}

bool PhotonManager::rejectIfIgnored(const StepResult& result, std::string_view what) {
    if (!result.correction.empty() && handlingEvent_)
        refuseEvent("Refused part of " + std::string(what) + ": " + result.correction);
    if (!result.ignored) return false;
    const std::string text = "Ignored " + std::string(what) + ": " + result.reason;
    // A refused event counts; a local button pressed at the wrong moment does not.
    if (handlingEvent_)
        refuseEvent(text);
    else
        warnLine(text);
    return true;
}

}  // namespace zc

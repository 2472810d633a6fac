// The deal: the master deals seven cards to every seat and sends the seat order, the hands, the
// shuffled draw pile and BEGIN_GAME; every device builds its table from those events, takes the
// bet and turns up the first card.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "match/LocalHand.h"
#include "match/MasterRole.h"
#include "match/PhotonManager.h"
#include "platform/AudioManager.h"
#include "progression/CoinBalance.h"
#include "rules/ApplyEvent.h"
#include "rules/Drawing.h"
#include "rules/FirstCard.h"
#include "rules/Shuffle.h"

namespace zc {

namespace {

// The angle at which a back leaves the deck, before its seat's fan turns it.
constexpr float kBackDealRotation = -54.596f;
// Delay between the first card's announcement and its flight to the pile.
constexpr float kBeginGameDelay = 0.5f;

}  // namespace

void PhotonManager::distributeZentoCards() {
    if (dealt_ || IsGameStarted) return;  // one deal per visit to the scene
    const auto seats = table_.zentoPlayers;
    if (seats.size() < 2 || seats.size() > 4) {
        logLine("distributeZentoCards: cannot deal " + std::to_string(seats.size()) + " seats");
        return;
    }
    dealt_ = true;
    if (scene.searchingPanel) scene.searchingPanel->setActive(false);
    if (scene.shareRoomIdPanel) scene.shareRoomIdPanel->setActive(false);
    setRoomClosed();
    stopSound(AudioManager::PLAY_TICK);

    std::vector<std::int32_t> deck(TOTAL_ZENTO_CARDS);
    for (int id = 0; id < TOTAL_ZENTO_CARDS; ++id) deck[static_cast<std::size_t>(id)] = id;
    std::array<std::vector<std::int32_t>, 4> hands;
    const std::size_t handCount = seats.size();
    // The deal events carry exactly seven cards a seat, so that is what every seat gets.
    const std::size_t perSeat = SendPlayerZentoCards{}.cardIds.size();
    if (TOTAL_ZENTO_CARDS_TO_EACH_PLAYER != static_cast<std::int32_t>(perSeat))
        logLine("TOTAL_ZENTO_CARDS_TO_EACH_PLAYER must be " + std::to_string(perSeat));
    while (hands[0].size() < perSeat) {
        for (std::size_t h = 0; h < handCount; ++h) {
            const int at = random_->range(0, static_cast<int>(deck.size()));
            hands[h].push_back(deck[static_cast<std::size_t>(at)]);
            deck.erase(deck.begin() + at);
        }
    }

    raise(SynchMaxPlayers{maxPlayers});
    raise(SendZentoPlayersList{seats});
    for (std::size_t h = 0; h < handCount; ++h) {
        SendPlayerZentoCards e;
        e.seat = static_cast<int>(h) + 1;
        e.playerId = seats[h];
        std::copy_n(hands[h].begin(), perSeat, e.cardIds.begin());
        raise(e);
    }
    sendResult(shuffleZentoCards(deck, *random_));
    raise(BeginGame{});
}

void PhotonManager::onPlayerCards(const SendPlayerZentoCards& e) {
    auto& list = e.seat == 1 ? p1 : e.seat == 2 ? p2 : e.seat == 3 ? p3 : p4;
    list.assign(e.cardIds.begin(), e.cardIds.end());
    std::sort(list.begin(), list.end());
    if (const StepResult dealt = applyTo(table_, *cardTable, e, *random_); dealt.ignored)
        logLine(dealt.reason);
    if (e.playerId != thisPlayerId_) return;

    assignPlayerViews();
    GameObject* hand = scene.zentoCardContainer;
    if (!hand) return;
    for (const std::int32_t id : list) {
        if (GameObject* card = makeCardObject(id, hand, deckPosition(), 0))
            hand_->instantiatedZentoCards[id] = card;
    }
    MoveUserCardsDownAndCircular();
    for (const auto& [card, target] : hand_->motion->horizontalCards)
        hand_->motion->drawnCards[card] = target;
    hand_->motion->startAnimateCardFromDeckToPlayer();
}

void PhotonManager::onDrawPile(const SendDrawPile& e) {
    // The event table let through only the master's pile of every card in no hand.
    applyTo(table_, *cardTable, e, *random_);
}

void PhotonManager::onBeginGame() {
    if (IsGameStarted) return;
    if (turnManager) turnManager->setTurnLength(TURN_DELAY);
    stopSound(AudioManager::PLAY_TICK);
    if (scene.searchingPanel) scene.searchingPanel->setActive(false);
    if (scene.shareRoomIdPanel) scene.shareRoomIdPanel->setActive(false);
    IsGameStarted = true;
    AssignOtherPlayerCards();
    sendResult(applyTo(table_, *cardTable, BeginGame{}, *random_));
    deductBetCoins();
}

void PhotonManager::AssignOtherPlayerCards() {
    for (const std::int32_t id : table_.zentoPlayers) {
        if (id == thisPlayerId_) continue;
        const auto seat = seats().find(id);
        if (seat == seats().end() || !seat->second.zentoCardContainer) continue;
        GameObject* container = seat->second.zentoCardContainer;
        const Vec3 at = seat->second.playerLocation;
        container->transform().setPosition({at.x, at.y, container->transform().position().z});
        const std::size_t count = table_.handOf(id).size();
        for (std::size_t k = 0; k < count; ++k) {
            GameObject* back = makeCardBack(container);
            if (!back) break;
            back->transform().setRotation(kBackDealRotation);
            RePositionOtherPlayerCards(id, back);
        }
    }
}

void PhotonManager::onDrawnBeginCard(const DrawnBeginCard& e) {
    if (table_.currentZentoCard || isInvoking("beginGame")) {
        refuseEvent("Ignored DRAWN_BEGIN_CARD: the first card is turned up already");
        return;
    }
    content = e;
    invoke("beginGame", kBeginGameDelay, [this] { beginGame(); });
}

void PhotonManager::beginGame() {
    playSound(AudioManager::PLAY_PLACE_CARD);
    if (scene.chatButton) scene.chatButton->setActive(true);
    beginCard = content.cardId;
    // applyTo(DrawnBeginCard) in two halves: the card lies now, the first turn follows once its
    // picture has flown (onFirstCardArrived).
    const StepResult placed = placeBeginCard(table_, *cardTable, beginCard);
    if (rejectIfIgnored(placed, "DRAWN_BEGIN_CARD")) {
        master_->owed().clearCredits();
        return;
    }
    setHighlighter(content.playerId, true);
    GameObject* card = makeCardObject(beginCard, scene.discardContainer, deckPosition(), 0);
    if (!card) {
        // No picture to fly: the turn order starts at once.
        IsBeginCard = true;
        onFirstCardArrived();
        return;
    }
    putOnDiscardPile(card);
    IsBeginCard = true;
    hand_->motion->deckToPlayerCard = card;
    hand_->motion->startAnimateCardFromDeckToDiscardPile();
}

void PhotonManager::onFirstCardArrived() {
    if (!IsBeginCard) return;
    IsBeginCard = false;
    // An action card acts on zentoPlayers[1] at once, so its highlighter goes off again.
    if (table_.currentZentoCard && table_.currentZentoCard->type == Card::Type::ACTION_CARD &&
        table_.currentZentoCard->cardValue != Card::ZentoCardValue::WILD_CARD &&
        table_.zentoPlayers.size() > 1)
        setHighlighter(table_.zentoPlayers[1], false);
    // Who begins follows from the first card (WhoShouldBeginTheGame).
    StepResult result = whoShouldBeginTheGame(table_, *cardTable, *random_);
    if (rejectIfIgnored(result, "first card")) {
        master_->owed().clearCredits();
        master_->setTakeOverAfterFirstCard(false);
        return;
    }
    // A REVERSE turned up only sets the direction: the arrows turn, but no card was played, so
    // the reverse sound stays for a played one.
    if (result.directionFlipped) {
        flipArrows();
        result.directionFlipped = false;
    }
    applyTurnResult(result);
    master_->owed().clearCredits();
    if (master_->takeOverAfterFirstCardDue()) takeOverAfterFirstCard();
}

void PhotonManager::deductBetCoins() {
    // A balance below the stake is left alone and nothing is shown.
    takeStake(world(), gameBet());
}

}  // namespace zc

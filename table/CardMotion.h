// Every visible card movement of the main game, and the seats' flight to the podium, run one
// frame at a time.
//
// A movement kind is a flag plus a clock (elapsed time and length, in seconds). Other code
// decides that a kind starts and, for hand moves, what the targets are (see HandLayout.h);
// this class moves the objects and carries out what happens when a kind ends. The match
// controller owns one and calls step() once per frame.
//
// Each frame first ends the kinds whose elapsed time (from earlier frames) is past their
// length, then moves the kinds still running: every moving value goes from where it is now
// towards its target by the factor elapsed / length, clamped to [0, 1]. Starting from the
// value of the previous frame makes the motion ease out, and it lands exactly on the target
// when the factor reaches 1. Restarting a running kind resets its clock and keeps the objects
// where they are, so they carry on smoothly towards new targets.
//
// The four discard-pile kinds share one clock (only one of them runs at a time in play); each
// running kind advances the clock it uses. drawnCards is shared by both deck-to-hand kinds and
// emptied when either ends.
//
// Objects: the controller destroys card objects while motions run. A null or destroyed
// (isDestroyed) object is never moved and is dropped from every list at the next step; since a
// destroyed object's memory goes at the end of its frame, the controller calls forget() on an
// object it destroys, unless step() runs after the destroy in that same frame.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/Log.h"
#include "table/HandLayout.h"

namespace zc {

class GameObject;

enum class MotionKind {
    DeckToOwnHand,
    DeckToOtherHand,
    ReLayout,
    PlayableRise,
    OwnCardToPile,
    WildCardToPile,
    DeckToPile,
    OtherHandToPile,
    FirstPlace,
    SecondPlace,
    ThirdPlace,
    FourthPlace,
};

struct MotionClock {
    float elapsed = 0;
    float length = 0;
};

class CardMotion {
public:
    explicit CardMotion(Log& log);

    // ---- flags: set while a kind runs ----
    bool animateZentoFromDeckToPlayer = false;
    bool animateZentoFromDeckToOtherPlayer = false;
    bool animateCircularToHorizontal = false;
    bool animatePlayableZentoCards = false;
    bool animatePushedZentoCard = false;
    bool animatePushedZentoWildCard = false;
    bool animateZentoFromDeckToDiscardPile = false;
    bool animateZentoFromPlayerToDiscardPile = false;
    bool animateFirstWinner = false;
    bool animateSecondWinner = false;
    bool animateThirdWinner = false;
    bool animateFourthWinner = false;

    // ---- clocks: elapsed / length, in seconds ----
    float deckToPlayerduration = 0, deckToPlayerdurationEndDuration = 1.0f;
    float deckToOtherPlayerduration = 0, deckToOtherPlayerendDuration = 1.5f;
    float circularToHorizontalduration = 0, circularToHorizontalEndDuration = 0.25f;
    float playableZentoCardduration = 0, playableZentoCardEndduration = 0.5f;
    // Shared by the four discard-pile kinds.
    float duration = 0, endDuration = 0.5f;
    float firstWinnerduration = 0, firstWinnerendDuration = 5.0f;
    float secondWinnerduration = 0, secondWinnerendDuration = 5.0f;
    float thirdWinnerduration = 0, thirdWinnerendDuration = 5.0f;
    float fourthWinnerduration = 0, fourthWinnerendDuration = 5.0f;

    // ---- what moves ----
    // Targets relative to each card's hand container: cards flying in from the draw pile, and
    // the latest re-layout of the local hand.
    std::map<GameObject*, ZentoCardTransform> drawnCards;
    std::map<GameObject*, ZentoCardTransform> horizontalCards;
    // Rise to (their x, 1.4, their z).
    std::vector<GameObject*> playableZentoCards;
    // Children of the discard container, flying to its origin.
    GameObject* pushedCard = nullptr;               // own card or wild card
    GameObject* deckToPlayerCard = nullptr;         // a copy from the draw pile
    GameObject* playerToDiscardPileCard = nullptr;  // a copy from another seat's hand
    // Seat views (UI objects with a UiRect) and the podium slots they fly to, under one parent.
    GameObject* firstWinnerRect = nullptr;
    GameObject* secondWinnerRect = nullptr;
    GameObject* thirdWinnerRect = nullptr;
    GameObject* fourthWinnerRect = nullptr;
    GameObject* firstPlayerPosition = nullptr;
    GameObject* secondPlayerPosition = nullptr;
    GameObject* thirdPlayerPosition = nullptr;
    GameObject* fourthPlayerPosition = nullptr;

    // ---- starters: set the flag, zero the clock, set its length ----
    void startAnimateCardFromDeckToPlayer();              // 1.0 s
    void startAnimateCardFromDeckToOtherPlayer();         // 1.5 s
    void startCircularToHorizontalAnimation();            // 0.25 s
    void startAnimatePlayableZentoCards();                // 0.5 s
    void startAnimateCardToDiscardPile();                 // 0.5 s, shared clock
    void startAnimateWildCardToDiscardPile();             // 0.5 s, shared clock
    void startAnimateCardFromDeckToDiscardPile();         // 0.5 s, shared clock
    void startAnimateCardFromOtherPlayerToDiscardPile();  // 1.0 s, shared clock
    void startAnimateFirstWinner();                       // 5.0 s
    void startAnimateSecondWinner();                      // 5.0 s
    void startAnimateThirdWinner();                       // 5.0 s
    void startAnimateFourthWinner();                      // 5.0 s
    void start(MotionKind kind);
    bool running(MotionKind kind) const;
    // Some kind is in flight: step() has work in the coming frames.
    bool anyRunning() const;
    // How many of the coming steps of dt (at most limit) only move what is in flight: the
    // step after them is the first to find a kind over and carry out its end.
    long long stepsBeforeAnEnd(float dt, long long limit) const;
    MotionClock clock(MotionKind kind) const;

    // ---- the controller's parts of the end actions ----
    // After the deck-to-pile flag is cleared (the first card of a game decides who begins).
    std::function<void()> onDeckToDiscardPileEnd;
    // After the wild-card flag is cleared and while pushedCard still names the card, which is
    // replaced by the coloured one; pushedCard is cleared right after.
    std::function<void()> onWildCardToPileEnd;
    // After a re-layout has ended and the playable cards' rise, if any, has started.
    std::function<void()> onReLayoutEnd;

    // One frame: ends what is due, then moves what still runs.
    void step(float dt);

    // Removes an object from every list and slot (call it when destroying the object).
    void forget(GameObject* object);

private:
    struct Slots {
        bool* flag;
        float* elapsed;
        float* length;
    };
    Slots slots(MotionKind kind);
    bool due(MotionKind kind);
    void begin(MotionKind kind, float length);

    void dropGoneObjects();
    void endDueKinds();
    void moveRunningKinds(float dt);

    void stopAnimateCardFromDeckToPlayer();
    void stopAnimateCardFromDeckToDiscardPile();
    void stopCircularToHorizontalAnimation();

    // The factor of this frame for a running kind: advances its clock by dt.
    float advance(MotionKind kind, float dt);
    static void moveToTargets(std::map<GameObject*, ZentoCardTransform>& cards, float t);
    static void moveToPileOrigin(GameObject* card, float t);
    static void moveToPodium(GameObject* view, GameObject* slot, float t);

    Log& log_;
};

}  // namespace zc

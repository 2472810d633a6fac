// The countdown of one turn, on the World's clock.
//
// The game puts it on its controller's object, sets the turn length and a listener, and calls
// beginTurn() whenever a turn is announced. Each begun turn ends in exactly one
// OnTurnTimeEnds(), in the first update() at or after its end, unless a new beginTurn() or
// stop() comes first. Each device counts on its own clock: turns are announced by one device
// and reach the others a few frames later, which the game's turn lengths (tens of seconds)
// make no difference to.
#pragma once

#include "engine/Component.h"

namespace zc {

class TurnTimerListener {
public:
    virtual ~TurnTimerListener() = default;
    virtual void OnTurnTimeEnds() = 0;
};

class TurnTimer : public Component {
public:
    void setTurnLength(float seconds) { turnLength_ = seconds < 0 ? 0 : seconds; }
    float turnLength() const { return turnLength_; }
    // Not owned; null unsubscribes.
    void setListener(TurnTimerListener* listener) { listener_ = listener; }

    // Restarts the countdown from the full turn length. From inside OnTurnTimeEnds it starts
    // a fresh turn.
    void beginTurn();
    void stop() { running_ = false; }
    bool isRunning() const { return running_; }
    // Never below 0; 0 when no turn is running.
    float remainingSeconds() const;

protected:
    void update() override;
    // Nothing to do until the running turn's end.
    bool idle() const override { return true; }
    std::optional<double> wakeAt() const override;

private:
    float turnLength_ = 0;
    TurnTimerListener* listener_ = nullptr;
    bool running_ = false;
    double turnStart_ = 0;
};

}  // namespace zc

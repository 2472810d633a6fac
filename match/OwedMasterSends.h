// The master's part of the rule steps, as a device that is not the master sees it.
//
// Every device runs every rule step; only the master sends what a step announces (the next turn,
// a rebuilt pile, the first card...). A device that is not the master keeps what it did not send
// until the master's own events for it arrive. If the master leaves first, those events were
// lost with it, and the device that takes over sends them: its copy of the table has already run
// the steps, so what it owes is exactly what the room is missing.
//
// A device can also run a step later than the room: the first card lands after its own flight, so
// the master's events for it may come before this device has run the step. Those are kept as
// credits while the table settles, so that a device made master meanwhile does not send them twice.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "rules/Announcements.h"

namespace zc {

class OwedMasterSends {
public:
    // More than a handful means the master has not answered for a long while; the oldest go.
    static constexpr std::size_t kMaxOwed = 64;

    // A master send of a step this device ran and did not send.
    void owe(const Announcement& send);
    // The master sent an event of this code. It settles the oldest owed send of the code, and
    // the older ones the master passed over. With none of the code owed and `settling` set, it
    // is kept as a credit for a step this device has still to run.
    void masterSent(EventCode code, bool settling);
    // A credit covers a send of this code, which the master has made already; uses it up.
    bool covered(EventCode code);
    void clearCredits() { credits_.clear(); }
    // Everything owed, oldest first; the list is empty afterwards.
    std::vector<Announcement> takeAll();
    bool empty() const { return owed_.empty(); }
    std::size_t size() const { return owed_.size(); }

private:
    std::deque<Announcement> owed_;
    std::vector<EventCode> credits_;
};

}  // namespace zc

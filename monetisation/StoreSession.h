// The shop's link to the purchase service for the whole run: the World owns it, so it outlives
// every menu scene. It is the listener the store holds (weakly), remembers the controller and
// extensions the store handed over, and credits each completed purchase whether or not a menu
// is shown at the time.
#pragma once

#include <memory>

#include "services/store/PurchaseService.h"

namespace zc {

class World;

class StoreSession {
public:
    enum class State { NotStarted, Initialising, Ready, Failed };

    explicit StoreSession(World& world);
    // The World's session, made (and owned by the World) at the first call.
    static StoreSession& of(World& world);

    // Registers the products with the World's purchase service and waits for its answer.
    // Nothing while initialising or once ready; again after a failure. False without a service.
    bool initialize();

    State state() const { return state_; }
    // Ready, and on the store the World provides now (a store swapped meanwhile needs a new
    // initialisation; its old controller is never used).
    bool isInitialized() const;
    StoreController* controller() const { return controller_; }
    StoreExtensions* extensions() const { return extensions_; }

private:
    class Listener;

    World& world_;
    std::shared_ptr<Listener> listener_;
    State state_ = State::NotStarted;
    StoreController* controller_ = nullptr;
    StoreExtensions* extensions_ = nullptr;
};

}  // namespace zc

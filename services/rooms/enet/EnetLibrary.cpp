#include "services/rooms/enet/EnetLibrary.h"

#include <enet/enet.h>

#include <mutex>

namespace zc::rooms {

namespace {

// The one piece of process-wide state here, mirroring ENet's own. The benchmark creates hosts
// on several threads, hence the lock.
std::mutex gMutex;
int gUsers = 0;
bool gInitialised = false;

}  // namespace

EnetLibrary::EnetLibrary() {
    std::lock_guard lock(gMutex);
    if (gUsers == 0) gInitialised = enet_initialize() == 0;
    ++gUsers;
    ok_ = gInitialised;
}

EnetLibrary::~EnetLibrary() {
    std::lock_guard lock(gMutex);
    if (--gUsers == 0 && gInitialised) {
        enet_deinitialize();
        gInitialised = false;
    }
}

}  // namespace zc::rooms

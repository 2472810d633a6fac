// The match controller's parts are made and destroyed here, the one file besides each part's
// users that needs all their headers.
#include "match/LocalHand.h"
#include "match/MasterRole.h"
#include "match/MatchChat.h"
#include "match/MatchSeats.h"
#include "match/PhotonManager.h"
#include "match/RoomVisit.h"

namespace zc {

// The controller's public name for a room not yet drawn is the visit's.
static_assert(PhotonManager::ROOM_ID_DOESNT_EXISTS == RoomVisit::NO_ROOM_CODE);

PhotonManager::PhotonManager()
    : chat_(std::make_unique<MatchChat>()),
      seats_(std::make_unique<MatchSeats>()),
      hand_(std::make_unique<LocalHand>()),
      visit_(std::make_unique<RoomVisit>()),
      master_(std::make_unique<MasterRole>()) {}

PhotonManager::~PhotonManager() = default;

}  // namespace zc

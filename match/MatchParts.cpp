// The match controller's parts are made and destroyed here, the one file besides each part's
// users that needs all their headers.
#include "match/LocalHand.h"
#include "match/MatchChat.h"
#include "match/MatchSeats.h"
#include "match/PhotonManager.h"

namespace zc {

PhotonManager::PhotonManager()
    : chat_(std::make_unique<MatchChat>()),
      seats_(std::make_unique<MatchSeats>()),
      hand_(std::make_unique<LocalHand>()) {}

PhotonManager::~PhotonManager() = default;

}  // namespace zc

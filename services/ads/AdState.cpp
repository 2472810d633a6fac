/*
 * Runs one load of an advert from request to answer, moving the caller's state from Loading to
 * Loaded or Failed, and puts states into words.
 */
#include "engine/World.h"
#include "services/ads/AdServer.h"
#include "services/ads/HouseAdverts.h"
#include "services/ads/LocalAdverts.h"

namespace zc::ads {

// state and loadNumber are captured by reference, so they must live at least as long as token: the
// server drops the answer once token has expired.
void loadAdvert(AdServer& server, const std::shared_ptr<int>& token, AdState& state, unsigned& loadNumber,
                const std::string& kind, std::function<void(std::size_t advert)> filled,
                std::function<void()> noFill) {
    state = AdState::Loading;
    const unsigned number = ++loadNumber;
    Log& log = server.world().log();
    server.load(token, [&state, &loadNumber, number, &log, kind, filled = std::move(filled),
                        noFill = std::move(noFill)](std::optional<std::size_t> advert) {
        // Drops an outdated answer: if a second load starts before the first is answered, number 1
        // no longer equals loadNumber 2.
        if (number != loadNumber || state != AdState::Loading) return;
        if (!advert) {
            state = AdState::Failed;
            log.info("ads: " + kind + " failed to load: no fill");
            noFill();
            return;
        }
        state = AdState::Loaded;
        log.info("ads: " + kind + " loaded " + houseAdverts()[*advert].key);
        filled(*advert);
    });
}

const char* stateName(AdState state) {
    switch (state) {
        case AdState::Empty:
            return "not loaded";
        case AdState::Loading:
            return "still loading";
        case AdState::Loaded:
            return "loaded";
        case AdState::Failed:
            return "failed to load";
        case AdState::Showing:
            return "showing";
        case AdState::Destroyed:
            return "destroyed";
    }
    // Reached only by a value that no case names.
    return "?";
}

}  // namespace zc::ads

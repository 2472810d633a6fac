#include "services/ads/LocalAdverts.h"

namespace zc::ads {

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
    return "?";
}

}  // namespace zc::ads

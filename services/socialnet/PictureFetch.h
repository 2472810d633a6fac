// Fetching a profile picture through the social network: the graph request that names the
// picture, then the download of the address it gives. Every place that shows a player's picture
// (the menu header, the other seats, the trick game, the leaderboard rows) goes through here, so
// the answer is read and its address checked one way only.
#pragma once

#include <functional>
#include <string>

namespace zc {

class ImageStore;
class SocialNetwork;

// Where a fetch stopped short of a picture.
enum class PictureFailure {
    REQUEST,   // the graph request failed or was cancelled
    ADDRESS,   // the answer named no web address
    DOWNLOAD,  // the download failed; the detail says why
};

struct PictureFetch {
    // Asked before each step and before anything is reported: false once the caller (or the row
    // it fetched for) is gone, and the fetch then ends without a word.
    std::function<bool()> wanted;
    // The downloaded picture, as a sprite name the image store made.
    std::function<void(const std::string& sprite)> shown;
    // Why no picture came; may be empty when the caller has nothing to say.
    std::function<void(PictureFailure, const std::string& detail)> failed;
};

void fetchPicture(SocialNetwork& network, ImageStore& images, const std::string& graphPath,
                  PictureFetch fetch);

}  // namespace zc

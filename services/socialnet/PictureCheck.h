// Profile pictures as the network takes them: a PNG of at most kMaxPictureBytes that really decodes
// and is at most kMaxPictureSide pixels on each side. The size the file's header declares is read
// before decoding, so a small file that claims a huge image is refused before anything is allocated.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zc::social {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The picture's size, or nothing with the reason (for the refusal's message).
std::optional<PictureSize> checkPicture(std::string_view png, std::string* why);

}  // namespace zc::social

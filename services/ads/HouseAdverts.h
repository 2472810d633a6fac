// The adverts the local network serves: the game's own promotions of its modes and features,
// drawn from its own sprites, so nothing from outside ever shows. Two layouts: a row for the
// banner strip and a page for the full-screen adverts.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace zc {
class GameObject;
}

namespace zc::ads {

struct HouseAdvert {
    std::string key;  // for the log and tests
    std::string title;
    std::string line;                  // one sentence under the title
    std::vector<std::string> sprites;  // the picture: up to three sprites side by side
    float spriteAspect;                // width / height of those sprites
    std::string where;                 // where the menu offers it, under a full-screen advert
};

const std::vector<HouseAdvert>& houseAdverts();

// The banner's row, filling `strip` (a rectangle `width` x `height`).
void drawBannerAdvert(GameObject* strip, const HouseAdvert& advert, float width, float height);
// The picture, title, line and where-to-find-it of a full-screen advert, from `top` down in `box` (`width`
// wide); answers where it ends.
float drawFullAdvert(GameObject* box, const HouseAdvert& advert, float width, float top);

}  // namespace zc::ads

/*
 * Holds the list of built-in adverts and draws one of them, either as a banner or as a full-screen
 * picture. The ad server picks an index into the list, and the entry found there is passed to one
 * of the two draw functions. These only add children to the object they are given and keep
 * nothing, so the layout is worked out once, from the sizes passed in. Positions are centres
 * measured from the parent's top middle, which makes x negative on the left half.
 */
#include "services/ads/HouseAdverts.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/SheetKit.h"

namespace zc::ads {

namespace {

namespace colors = sheets::colors;

// An empty sprite gives a plain coloured shape, which has no proportions to keep, so keepShape
// counts only when a sprite is named.
ui::Image* paint(GameObject* o, const std::string& sprite, Color color, float cornerRadius = 0,
                 bool keepShape = true) {
    auto* image = o->addComponent<ui::Image>();
    image->sprite = sprite;
    image->color = color;
    image->cornerRadius = cornerRadius;
    image->preserveAspect = keepShape && !sprite.empty();
    // The advert's surface takes the pointer, not its parts.
    image->raycastTarget = false;
    return image;
}

// The small "AD" tag a phone's advert carries, so a house advert is never taken for the game.
void drawTag(GameObject* parent, sheets::Place place) {
    GameObject* tag = sheets::makeRect(parent, "AdTag", place);
    paint(tag, "", colors::kTitle, place.h / 3);
    // Centred in the tag: the place is measured from the tag's top, hence half its height for y.
    ui::Text* text = sheets::makePlainText(tag, "Text", "AD", {0, place.h / 2, place.w, place.h},
                                           place.h * 0.62f, colors::kBox);
    text->bold = true;
}

}  // namespace

// Built on the first call and kept for the rest of the run, so references to entries stay valid.
// The server draws its index from the size of this list, so adding or moving entries changes what
// a seeded run serves. Each entry needs at least one sprite, and spriteAspect is width divided by
// height.
const std::vector<HouseAdvert>& houseAdverts() {
    static const std::vector<HouseAdvert> adverts = {
        {"trick-game",
         "The Trick Game",
         "Follow suit and empty your hand before the computer.",
         {"trick/hearts/14", "trick/spades/13", "trick/diamonds/12"},
         2.0f / 3,
         "In the menu: TRICK GAME"},
        {"private-match",
         "Private Matches",
         "Share a code and play a round with your friends.",
         {"avatar/3", "avatar/7", "avatar/1"},
         1,
         "In the menu: PRIVATE MATCH"},
        {"leaderboard",
         "The Leaderboard",
         "Win matches, climb the ranks, top the week.",
         {"ui/star", "ui/star", "ui/star"},
         1,
         "In the menu: RANKS"},
        {"coin-shop",
         "The Coin Shop",
         "Coins for bigger tables and longer runs.",
         {"ui/coin", "ui/coin", "ui/coin"},
         1,
         "In the menu: the + by your coins"},
    };
    return adverts;
}

void drawBannerAdvert(GameObject* strip, const HouseAdvert& advert, float width, float height) {
    // Leaves 12 free above and below the picture.
    const float iconH = height - 24;
    const float iconW = iconH * advert.spriteAspect;
    const float left = -width / 2 + 24;
    GameObject* icon = sheets::makeRect(strip, "Picture", {left + iconW / 2, height / 2, iconW, iconH});
    paint(icon, advert.sprites.front(), colors::kText);

    const float textLeft = left + iconW + 20;
    // The text ends 110 short of the right edge, clear of the tag, which begins 92 from it. At
    // width 1080 and height 110 a square picture is 86 wide, so the text runs from -410 to 430 and
    // the tag starts at 448.
    const float textW = width / 2 - 110 - textLeft;
    const float textX = textLeft + textW / 2;
    ui::Text* title = sheets::makePlainText(strip, "Title", advert.title, {textX, height * 0.33f, textW, 40},
                                            30, colors::kTitle);
    title->bold = true;
    title->hAlign = ui::HAlign::Left;
    ui::Text* line = sheets::makePlainText(strip, "Line", advert.line, {textX, height * 0.70f, textW, 32}, 21,
                                           colors::kMuted);
    line->hAlign = ui::HAlign::Left;
    line->wrap = false;

    drawTag(strip, {width / 2 - 60, height / 2, 64, 34});
}

// Returns the y just below the last element, so that the caller can tell where its own widgets may
// begin.
float drawFullAdvert(GameObject* box, const HouseAdvert& advert, float width, float top) {
    drawTag(box, {-width / 2 + 60, top + 22, 64, 34});

    const float stageH = 420;
    GameObject* stage = sheets::makeRect(box, "Stage", {0, top + 70 + stageH / 2, width - 60, stageH});
    // The table is stretched to the stage, whatever the sprite's own proportions.
    paint(stage, "ui/table", colors::kText, 24, false);
    // Upright pictures are drawn taller. An aspect of 2/3 gives 180 by 270 with a step of 162, a
    // square one 190 by 190 with a step of 171; three of either fit a stage 620 wide.
    const float spriteH = advert.spriteAspect < 1 ? 270 : 190;
    const float spriteW = spriteH * advert.spriteAspect;
    const float gap = spriteW * 0.9f;
    const std::size_t n = advert.sprites.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Spreads the row evenly about the middle: three pictures get -1, 0 and 1 times the gap,
        // two get -0.5 and 0.5.
        const float offset = (float(i) - float(n - 1) / 2) * gap;
        const float lift = i == n / 2 ? -24.0f : 0.0f;  // the middle one stands out
        GameObject* o = sheets::makeRect(stage, "Picture" + std::to_string(i),
                                         {offset, stageH / 2 + lift, spriteW, spriteH});
        paint(o, advert.sprites[i], colors::kText);
    }

    // From here y is the centre of the next element. With top at 30 the title lies at 590, the
    // line at 670 and the hint at 750.
    float y = top + 70 + stageH + 70;
    ui::Text* title =
        sheets::makePlainText(box, "AdTitle", advert.title, {0, y, width - 60, 70}, 54, colors::kTitle);
    title->bold = true;
    title->shadow = true;
    y += 80;
    sheets::makePlainText(box, "AdLine", advert.line, {0, y, width - 100, 80}, 32, colors::kText);
    // A house advert sends nobody anywhere: it says where the player finds the feature.
    y += 80;
    GameObject* where = sheets::makeRect(box, "Where", {0, y, 460, 54});
    // The radius is half the height of 54, which rounds the ends fully.
    paint(where, "", colors::kRow, 27);
    ui::Text* whereText =
        sheets::makePlainText(where, "Text", advert.where, {0, 27, 430, 54}, 26, colors::kTitle);
    whereText->bold = true;
    // The hint reaches 27 below its centre, so this lies 3 under it: 780 when top is 30.
    return y + 30;
}

}  // namespace zc::ads

/*
 * Paints the fronts and the back of a trick-taking deck, layer by layer, onto a blank card.
 * paintTrickCard turns away unknown suits and ranks, settles the ink and suit sign once, draws
 * both corners and then hands the middle to the pip, picture or ace branch. The helpers draw
 * straight into the canvas they are given and keep nothing between calls, so later layers cover
 * earlier ones and the order of calls matters. Shapes are signed distances, negative inside:
 * subtracting from one grows it, adding shrinks it, and abs turns its edge into a line.
 */
#include "content/art/TrickCards.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/art/Palette.h"
#include "engine/sdl/art/CardShape.h"
#include "engine/sdl/art/GlyphStamp.h"

namespace zc::content {

namespace {

constexpr float kW = kCardWidth, kH = kCardHeight, kCx = kW / 2, kCy = kH / 2;

// Whatever is not one of the first three suits comes out as clubs, so the suit has to be checked
// beforehand, as paintTrickCard does.
std::string suitGlyph(std::string_view suit) {
    if (suit == "spades") return "\u2660";
    if (suit == "hearts") return "\u2665";
    if (suit == "diamonds") return "\u2666";
    return "\u2663";
}

bool isRed(std::string_view suit) {
    return suit == "hearts" || suit == "diamonds";
}

std::string rankLabel(int rank) {
    switch (rank) {
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        case 14:
            return "A";
        default:
            return std::to_string(rank);
    }
}

// Pip centres for 2..10 as (column, row): columns 0..2 left to right, rows 0..1 top to bottom.
std::vector<std::pair<float, float>> pipLayout(int rank) {
    constexpr float L = 0, M = 1, R = 2;
    std::vector<std::pair<float, float>> sides;
    // Adds a left and a right pip at one height. Ranks 4 to 10 are built from such pairs, with
    // middle-column pips making up the rest of the count.
    auto both = [&](float row) {
        sides.push_back({L, row});
        sides.push_back({R, row});
    };
    switch (rank) {
        case 2:
            return {{M, 0}, {M, 1}};
        case 3:
            return {{M, 0}, {M, 0.5f}, {M, 1}};
        case 4:
            both(0), both(1);
            break;
        case 5:
            both(0), both(1), sides.push_back({M, 0.5f});
            break;
        case 6:
            both(0), both(0.5f), both(1);
            break;
        case 7:
            both(0), both(0.5f), both(1), sides.push_back({M, 0.25f});
            break;
        case 8:
            both(0), both(0.5f), both(1), sides.push_back({M, 0.25f}), sides.push_back({M, 0.75f});
            break;
        case 9:
            for (float row : {0.0f, 1 / 3.0f, 2 / 3.0f, 1.0f}) both(row);
            sides.push_back({M, 0.5f});
            break;
        case 10:
            for (float row : {0.0f, 1 / 3.0f, 2 / 3.0f, 1.0f}) both(row);
            // The middle pips sit halfway between two rows of pairs: 1/6 lies between 0 and 1/3,
            // and 5/6 between 2/3 and 1.
            sides.push_back({M, 1 / 6.0f}), sides.push_back({M, 5 / 6.0f});
            break;
    }
    // A rank outside 2 to 10 matches no case and gives an empty list, so paintPips would draw
    // nothing for it.
    return sides;
}

void paintCorners(PixelCanvas& c, FontLibrary& fonts, const std::string& rank, const std::string& pip,
                  Rgba ink) {
    Lettering label;
    label.bold = true;
    label.fill = ink;
    // One-character ranks are all sized from an "8", so digits and letters match from card to
    // card. "10" is measured by itself because it has two characters.
    label.pixelSize = fitSize(fonts, rank == "10" ? "10" : "8", true, rank == "10" ? 40 : 30, 38, 80);
    Lettering sign;
    sign.bold = false;
    sign.fill = ink;
    sign.pixelSize = fitSize(fonts, pip, false, 26, 28, 80);
    for (bool flipped : {false, true}) {
        // Half a turn about the card's centre: (32, 40) becomes (kW - 32, kH - 40). The lettering
        // must be turned by 180 degrees as well, or the far corner would hold upright signs.
        auto at = [&](float x, float y) { return flipped ? std::pair{kW - x, kH - y} : std::pair{x, y}; };
        label.degrees = sign.degrees = flipped ? 180 : 0;
        auto [lx, ly] = at(32, 40);
        letter(c, fonts, rank, lx, ly, label);
        auto [sx, sy] = at(32, 78);
        letter(c, fonts, pip, sx, sy, sign);
    }
}

void paintPips(PixelCanvas& c, FontLibrary& fonts, int rank, const std::string& pip, Rgba ink) {
    Lettering style;
    style.bold = false;
    style.fill = ink;
    style.pixelSize = fitSize(fonts, pip, false, 46, 50, 120);
    for (auto [col, row] : pipLayout(rank)) {
        // Columns fall at x = 78, 128 and 178. Rows run from 78 down to kH - 78, so a row of 0.5
        // lands on the middle of the card and stays upright.
        const float x = 78 + col * 50, y = 78 + row * (kH - 156);
        // Pips in the lower half stand upside down, as on a printed deck.
        style.degrees = row > 0.5f ? 180 : 0;
        letter(c, fonts, pip, x, y, style);
    }
}

// A crown for the picture cards: more points for the higher card.
void paintCrown(PixelCanvas& c, int rank, float cx, float base) {
    // At least two points are needed, because the spacing below divides by points - 1.
    const int points = rank == 13 ? 5 : rank == 12 ? 3 : 2;
    // The outline is one closed path: along the base from left to right, then back over the top
    // from right to left, which is why the loop counts down.
    std::vector<float> outline{cx - 44, base, cx + 44, base};
    const float tipY = base - (rank == 11 ? 28 : 40);
    {
        for (int i = points - 1; i >= 0; --i) {
            const float x = cx - 44 + 88.0f * float(i) / float(points - 1);
            outline.push_back(x);
            // Even points are tall and odd ones stop at base - 24. For a king the points stand at
            // cx - 44, -22, 0, 22 and 44, and those at -22 and 22 are the short ones.
            outline.push_back(points == 2 || i % 2 == 0 ? tipY : base - 24);
            if (i > 0) {
                // The notch lies halfway to the next point; after the last point there is none,
                // and the path closes down to the base.
                outline.push_back(x - 44.0f / float(points - 1));
                outline.push_back(base - 16);
            }
        }
    }
    const Box box = Box::around(cx, base - 24, 56, 40);
    auto crown = [&](float x, float y) { return sdf::polygon(x, y, outline); };
    c.fill(
        box, [&](float x, float y) { return crown(x, y) - 2.5f; }, palette::kInk);
    // The gold runs from light at the tips to dark at the base, whichever height tipY has.
    c.fill(box, crown, [=](float, float y) {
        return mix(shade(palette::kGold, 0.35f), shade(palette::kGold, -0.25f), (y - tipY) / (base - tipY));
    });
    // Jewels: on every tip of a crown, on the plume of a cap.
    std::vector<std::pair<float, float>> jewels;
    // The two-pointed cap gets a jewel below its notch and one on each point. The larger crowns
    // step by two, which skips their short points.
    if (points == 2) jewels.push_back({cx, base - 12});
    for (int i = 0; i < points; i += (points == 2 ? 1 : 2))
        jewels.push_back({cx - 44 + 88.0f * float(i) / float(points - 1), tipY});
    for (const auto& jewel : jewels) {
        // Named copies, not a structured binding: clang 14 cannot capture those in a lambda.
        const float jx = jewel.first, jy = jewel.second;
        c.fill(
            Box::around(jx, jy, 9, 9), [=](float x, float y) { return sdf::circle(x, y, jx, jy, 6.5f); },
            palette::kInk);
        c.fill(
            Box::around(jx, jy, 9, 9), [=](float x, float y) { return sdf::circle(x, y, jx, jy, 4.5f); },
            palette::kSuitRed);
    }
}

void paintPicture(PixelCanvas& c, FontLibrary& fonts, int rank, const std::string& pip, bool red, Rgba ink) {
    const Box frame{58, 66, kW - 58, kH - 66};
    auto panel = [](float x, float y) { return sdf::roundedBox(x, y, kCx, kCy, kCx - 58, kCy - 66, 12); };
    const Rgba tint = red ? hex(0xFBE9E7) : hex(0xE8ECF4);
    c.fill(frame, panel, [=](float, float y) { return mix(shade(tint, 0.5f), tint, y / kH); });
    c.fill(
        frame, [&](float x, float y) { return std::abs(panel(x, y) + 4) - 1.6f; }, hex(0xC49A2C));
    // With its base at 136 the tallest crown reaches up to 96, which is 30 pixels below the
    // panel's top edge at 66.
    paintCrown(c, rank, kCx, 136);
    Lettering big;
    big.bold = true;
    big.fill = ink;
    big.shadowDx = 3, big.shadowDy = 4;
    big.shadowColor = hex(0x000000, 0.18f);
    // Sized from "K" for all three ranks, so J, Q and K share one letter size.
    big.pixelSize = fitSize(fonts, "K", true, 96, 100, 200);
    letter(c, fonts, rankLabel(rank), kCx, kCy + 12, big);
    Lettering sign;
    sign.bold = false;
    sign.fill = ink;
    sign.pixelSize = fitSize(fonts, pip, false, 38, 40, 120);
    letter(c, fonts, pip, kCx, kH - 100, sign);
}

}  // namespace

std::optional<Artwork> paintTrickCard(std::string_view suit, int rank, FontLibrary& fonts) {
    // Both checks come before any painting: suitGlyph would draw an unknown suit as clubs, and the
    // branches below rely on the rank being 2 to 14.
    if (std::find(kTrickSuits.begin(), kTrickSuits.end(), suit) == kTrickSuits.end()) return std::nullopt;
    if (rank < kLowestRank || rank > kHighestRank) return std::nullopt;
    Artwork art;
    art.pixels = blankCard(hex(0xFFFFFF), hex(0xAFAFAF));
    PixelCanvas& c = art.pixels;
    const bool red = isRed(suit);
    const Rgba ink = red ? palette::kSuitRed : palette::kSuitBlack;
    const std::string pip = suitGlyph(suit);
    paintCorners(c, fonts, rankLabel(rank), pip, ink);
    if (rank <= 10) {
        paintPips(c, fonts, rank, pip, ink);
    } else if (rank <= 13) {
        paintPicture(c, fonts, rank, pip, red, ink);
    } else {
        // Only rank 14 can get here, since the range check has removed everything above it.
        Lettering ace;
        ace.bold = false;
        ace.fill = ink;
        ace.shadowDx = 3, ace.shadowDy = 4;
        ace.shadowColor = hex(0x000000, 0.15f);
        ace.pixelSize = fitSize(fonts, pip, false, 130, 140, 300);
        letter(c, fonts, pip, kCx, kCy, ace);
    }
    return art;
}

Artwork paintTrickBack(FontLibrary& fonts) {
    Artwork art;
    art.pixels = blankCard(hex(0xFFFFFF), hex(0xAFAFAF));
    PixelCanvas& c = art.pixels;
    auto field = [](float x, float y) { return sdf::roundedBox(x, y, kCx, kCy, kCx - 14, kCy - 14, 12); };
    c.fill(c.bounds(), field, [](float x, float y) {
        return mix(hex(0x2F56B8), hex(0x162C6E), std::hypot(x - kCx, y - kCy) / (kH * 0.6f));
    });
    // A fine diagonal lattice, the classic back of a deck.
    c.fill(
        c.bounds(),
        [&](float x, float y) {
            constexpr float kPeriod = 18;
            // Distance from u to the nearest multiple of 18, less half the line's width: u = 20
            // rounds to 18 and gives 2 - 1.1 = 0.9.
            auto line = [](float u) { return std::abs(u - kPeriod * std::round(u / kPeriod)) - 1.1f; };
            // x + y and x - y grow by the square root of 2 per pixel across their lines, so the
            // division restores true pixels and the lines lie about 12.7 apart. Intersecting with
            // the field keeps them off the white margin.
            return sdf::intersect(std::min(line(x + y), line(x - y)) / std::sqrt(2.0f), field(x, y));
        },
        hex(0xFFFFFF, 0.16f));
    c.fill(
        c.bounds(), [&](float x, float y) { return std::abs(field(x, y) + 9) - 1.2f; }, hex(0xFFFFFF, 0.55f));
    const Box medal = Box::around(kCx, kCy, 64, 64);
    // The white disc goes down first; the blue one, 5 pixels smaller in radius, leaves it showing
    // as a ring.
    c.fill(
        medal, [](float x, float y) { return sdf::circle(x, y, kCx, kCy, 56); }, hex(0xFFFFFF));
    c.fill(
        medal, [](float x, float y) { return sdf::circle(x, y, kCx, kCy, 51); }, hex(0x1D3A8C));
    Lettering sign;
    sign.bold = false;
    // The four suits round the middle, clockwise from the top.
    const char* pips[4] = {"\u2660", "\u2665", "\u2663", "\u2666"};
    const float offsets[4][2] = {{0, -22}, {22, 0}, {0, 22}, {-22, 0}};
    for (int i = 0; i < 4; ++i) {
        // Odd entries of pips are the red suits, so the list has to keep alternating black and red
        // for the tints to fit.
        sign.fill = i % 2 ? hex(0xFF8A80) : hex(0xFFFFFF);
        sign.pixelSize = fitSize(fonts, pips[i], false, 30, 30, 80);
        letter(c, fonts, pips[i], kCx + offsets[i][0], kCy + offsets[i][1], sign);
    }
    return art;
}

}  // namespace zc::content

// sdl_art_sheet: paints every procedural sprite onto one PNG contact sheet, labelled with its
// name, to look at the art without starting the game.
//
//   sdl_art_sheet OUT.png [PREFIX] [--cell PIXELS]
//
// PREFIX keeps only the sprites whose name starts with it ("card/red", "avatar/"); --cell sets
// the height of a card's cell (default 210; use 384 to see cards at full size).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/art/GameArt.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/art/ArtSurface.h"
#include "engine/sdl/art/GlyphStamp.h"
#include "engine/sdl/art/SpriteCatalogue.h"

namespace {

using namespace zc::sdl;
using namespace zc::sdl::art;

// Returns the process exit code: 2 for a missing output name, 1 for a failure in fonts, names,
// painting or saving, and 0 once the sheet is written. One sprite that can't be painted ends the
// run before anything is saved, so a sheet on disk holds every name that matched.
int run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [PREFIX] [--cell PIXELS]\n", argv[0]);
        return 2;
    }
    std::string out = argv[1], prefix;
    int cellHeight = 210;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cell" && i + 1 < argc) {
            // atoi gives 0 for text that isn't a number, which the clamp turns into a 40 pixel
            // cell; the upper bound of 1000 keeps the sheet's size in check.
            cellHeight = std::clamp(std::atoi(argv[++i]), 40, 1000);
        } else {
            prefix = arg;
        }
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    std::string error;
    // The font library comes after TTF_Init because SDL_ttf can't open fonts before it is
    // initialised.
    auto fonts = FontLibrary::open(&error);
    if (!fonts) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    SpriteCatalogue catalogue;
    zc::content::registerGameArt(catalogue);
    std::vector<std::string> names;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test; an
    // empty prefix matches every name.
    for (const std::string& n : catalogue.names())
        if (n.rfind(prefix, 0) == 0) names.push_back(n);
    if (names.empty()) {
        std::fprintf(stderr, "no sprite starts with \"%s\"\n", prefix.c_str());
        return 1;
    }

    // The picture area has a card's 2:3 shape, with 24 pixels added across and 34 down for margins
    // and caption. The default 210 gives cells of 164 by 244.
    const int cellW = cellHeight * 2 / 3 + 24, cellH = cellHeight + 34;
    // Aims at a sheet about 2400 pixels wide, but no wider than the names need. With 164 pixel
    // cells and 30 names that is 14 columns, and rounding up gives (30 + 13) / 14 = 3 rows. The
    // early return for an empty list keeps columns above zero, which the divisions rely on.
    const int columns = std::min<int>(int(names.size()), std::max(1, 2400 / cellW));
    const int rows = (int(names.size()) + columns - 1) / columns;
    PixelCanvas sheet(columns * cellW, rows * cellH);
    // A mid-grey checker shows which parts of a sprite are transparent.
    sheet.fill(
        sheet.bounds(), [](float, float) { return -10.0f; },
        [](float x, float y) { return ((int(x) / 12 + int(y) / 12) % 2) ? hex(0x5A6470) : hex(0x4C5560); });
    Lettering caption;
    caption.bold = false;
    caption.pixelSize = 13;
    caption.fill = hex(0xFFFFFF);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Cells fill row by row: with 14 columns, index 16 lands in column 2 of row 1.
        const int cx = int(i) % columns * cellW, cy = int(i) / columns * cellH;
        std::optional<Artwork> art = catalogue.paint(names[i], *fonts);
        if (!art) {
            std::fprintf(stderr, "%s: not painted\n", names[i].c_str());
            return 1;
        }
        const PixelCanvas& p = art->pixels;
        // The tighter of the two directions decides. A 256 by 384 picture in a 164 by 244 cell
        // gets min(148 / 256, 210 / 384), about 0.547, and becomes 140 by 210.
        const float fit =
            std::min(float(cellW - 16) / float(p.width()), float(cellHeight) / float(p.height()));
        // Capped at 1, so small sprites keep their own size and are centred instead of blown up.
        const float scale = std::min(1.0f, fit);
        // At least one pixel each way, since a very thin sprite could otherwise round to nothing.
        const int w = std::max(1, int(std::lround(float(p.width()) * scale)));
        const int h = std::max(1, int(std::lround(float(p.height()) * scale)));
        const PixelCanvas small = scale < 1 ? downscaled(p, w, h) : p;
        sheet.draw(small, cx + (cellW - w) / 2, cy + 6 + (cellHeight - h) / 2);
        letter(sheet, *fonts, names[i], float(cx) + float(cellW) / 2, float(cy + cellH) - 14, caption);
    }
    SDL_Surface* surface = toSurface(sheet);
    const bool saved = surface && IMG_SavePNG(surface, out.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    // The library must go while SDL_ttf is still running, because fonts may not be closed after
    // TTF_Quit.
    fonts.reset();
    TTF_Quit();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), SDL_GetError());
        return 1;
    }
    std::printf("%zu sprites -> %s\n", names.size(), out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return run(argc, argv);
}
